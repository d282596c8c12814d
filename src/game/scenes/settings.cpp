#include "game/scenes/settings.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/user_settings.h"
#include "engine/render/quality.h"
#include "engine/ui/dropdown.h"
#include "game/menu/ui_manager.h"

using namespace engine;

Settings* Settings::Instance() {
    if (!_instance) {
        if (Settings* found = findObjectOfType<Settings>(true)) {
            _instance = found;
            dontDestroyOnLoad(found->gameObject());
        }
    }
    return _instance.get();
}

void Settings::ChangeQualitySettings() {
    if (!qualitydropDown) return;
    startRoutine(ChangeQuality(qualitydropDown->value()));
}

Routine Settings::ChangeQuality(int qualityValue) {
    // The menu manager runs the panel routines, so they outlive this component's own waits.
    if (UIManager* ui = UIManager::Instance.get()) ui->startRoutine(ui->PanelAnimatorIn(ui->loadingPanel));
    co_await wait::seconds(kCoverWait);
    QualitySettings::setQualityLevel(qualityValue, true);
    // Kept for the next start, where the dropdown shows it again.
    UserSettings::set(QualitySettings::settingKey, QualitySettings::getQualityLevel());
    co_await wait::seconds(kSettleWait);
    if (UIManager* ui = UIManager::Instance.get()) ui->startRoutine(ui->PanelAnimatorOut(ui->loadingPanel));
}
