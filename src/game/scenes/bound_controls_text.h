#pragma once
// A help line that names the controls of the device in use as they are bound right now, so a
// key remapped in Settings > Controls shows here at once: the keys (or controller inputs) of
// its actions slot by slot ("Up / Down  or  W / S"), then a fixed ending. Touch controls have
// a fixed text of their own.
#include "engine/core/component.h"

#include <string>
#include <vector>

class BoundControlsText : public engine::Cloneable<BoundControlsText> {
public:
    std::vector<std::string> actions; // "throttle", "brake"
    std::string keyboardAfter;        // " or the pause button"
    std::string controllerAfter;
    std::string unbound = "not bound (Settings > Controls)"; // when no action has an input
    std::string touch;

    // The inputs of these actions as bound now, slot by slot: the first inputs of each, then
    // the second ones, ... ("Up / Down  or  W / S"); "-" stands for an action's empty slot,
    // as on the controls screen. Empty when none of them has an input.
    static std::string describe(const std::vector<std::string>& actions, bool controller);

    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }

private:
    void apply();
};
