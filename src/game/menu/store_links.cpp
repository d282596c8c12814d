/*
 * Resolves the four store addresses; each call asks the remote settings again and keeps no result
 * here, so callers get whatever the settings return at that moment, with the literal as the
 * fallback.
 */
#include "game/menu/store_links.h"

#include "platform/remote_settings.h"

using platform::RemoteSettings;

std::string StoreLinks::game() {
    return RemoteSettings::getString(GameKey, "https://store.flipride.example/apps/flipride");
}
std::string StoreLinks::developer() {
    return RemoteSettings::getString(DeveloperKey, "https://store.flipride.example/developer/flipride-team");
}
std::string StoreLinks::product1() {
    return RemoteSettings::getString(Product1Key, "https://store.flipride.example/apps/flipride-trials");
}
std::string StoreLinks::product2() {
    return RemoteSettings::getString(Product2Key, "https://store.flipride.example/apps/flipride-city");
}
