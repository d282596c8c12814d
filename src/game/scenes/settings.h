#pragma once
// The settings panel's quality choice: switching the engine's quality level happens behind
// the menu's loading panel (in, wait 4 s, switch, wait 1 s, out). The level chosen is kept in
// the settings file and restored at the next start.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/dropdown.h"

class Settings : public engine::Cloneable<Settings> {
public:
    engine::Ref<engine::Dropdown> qualitydropDown;
    static inline engine::Ref<Settings> _instance;

    static constexpr float kCoverWait = 4.0f;
    static constexpr float kSettleWait = 1.0f;

    // The settings of the loaded scenes, found on first use and kept across scene changes.
    static Settings* Instance();
    void ChangeQualitySettings();

private:
    engine::Routine ChangeQuality(int qualityValue);
};
