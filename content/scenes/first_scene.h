#pragma once
// The first scene: the consent screen, then the main panel with the first
// loading screen, which loads the main menu. It also brings the ad holder and the ad facade,
// which stay for the whole run.
// The privacy policy address: the remote setting "privacyPolicyURL", else our own page.
#include "game/scenes/build_list.h"
constexpr const char* kPrivacyPolicyKey = "privacyPolicyURL";
constexpr const char* kPrivacyPolicyDefault = "https://flipride.example/privacy";
