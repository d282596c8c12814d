#pragma once
// The animation state machine. A controller (content data) lists states with their clips,
// parameters (bools, triggers, floats, ints) and transitions with conditions; an Animator
// runs one controller on its object with scaled time × speed × the state's own speed.
// Transitions switch at once, without blending.
#include "engine/anim/clip.h"
#include "engine/core/component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParamType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Bool;
    float defaultValue = 0.0f;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from; // "" or "Any": from every state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be empty (a state that only waits)
    float speed = 1.0f;
};

class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    const AnimatorState* state(const std::string& name) const;
    const AnimatorParameter* parameter(const std::string& name) const;

    // JSON: {"defaultState": "Idle",
    //        "parameters": [{"name": "IsDown", "type": "bool"}, {"name": "Start", "type": "trigger"}],
    //        "states": [{"name": "Idle", "clip": "Idle", "speed": 1}, ...],
    //        "transitions": [{"from": "Idle", "to": "Down", "conditions": [{"if": "IsDown"}],
    //                         "hasExitTime": false, "exitTime": 1}]}
    // Conditions: {"if": P}, {"ifNot": P}, {"greater": P, "value": v}, {"less": P, "value": v},
    // {"equals": P, "value": v}, {"notEqual": P, "value": v}. Clips are looked up by name.
    static std::shared_ptr<AnimatorController>
    fromJson(const nlohmann::json& j, const std::vector<std::shared_ptr<const AnimationClip>>& clips,
             std::string& error);
};

class Animator : public Cloneable<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;

    // Switches straight to a state: the state already playing carries on where it is, any
    // other starts from its beginning. Unknown names are logged and ignored.
    void play(const std::string& stateName);
    bool hasState(const std::string& stateName) const;
    const std::string& currentStateName() const;
    float stateTime() const { return rt_.time; } // seconds into the current state
    float normalizedTime() const;                // state time / clip length (grows past 1)

    // Advances by `seconds` (before speed), follows transitions and poses the object.
    void advance(float seconds);
    void onUpdate() override;

private:
    void ensureStarted() const;
    void enter(const AnimatorState* s);
    bool conditionsHold(const AnimatorTransition& t) const;
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool started = false;
        const AnimatorController* controller = nullptr;
        const AnimatorState* state = nullptr;
        float time = 0.0f;
        std::map<std::string, float> values;
    };
    mutable Runtime rt_;
};

} // namespace engine
