/*
 * Runs a state machine that picks which animation clip poses an object. fromJson turns content
 * data into a controller, checking names as it goes, so transitions can look up states and
 * parameters by name later. An Animator keeps its progress in rt_, which ensureStarted fills
 * lazily from the controller before the setters, getters, play and advance use it. Each frame
 * onUpdate passes the frame time to advance, which moves the state clock, tests transitions in
 * list order, and either enters a new state or poses the current one. Parameter values of every
 * type share one map of floats.
 */
#include "engine/anim/animator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

const AnimatorState* AnimatorController::state(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::parameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<AnimatorController>
AnimatorController::fromJson(const nlohmann::json& j,
                             const std::vector<std::shared_ptr<const AnimationClip>>& clips,
                             std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    // The lambda returns a plain nullptr, which converts to the shared_ptr result, so each failed
    // check sets error and drops the half-built controller in one statement.
    auto fail = [&](const std::string& why) {
        error = "state machine: " + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("is not a JSON object");
    for (const auto& pj : j.value("parameters", nlohmann::json::array())) {
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string())
            return fail("a parameter needs a name");
        AnimatorParameter p;
        p.name = pj["name"].get<std::string>();
        const std::string type = pj.value("type", "bool");
        if (type == "bool")
            p.type = AnimatorParamType::Bool;
        else if (type == "trigger")
            p.type = AnimatorParamType::Trigger;
        else if (type == "float")
            p.type = AnimatorParamType::Float;
        else if (type == "int")
            p.type = AnimatorParamType::Int;
        else
            return fail("parameter '" + p.name + "': type must be bool, trigger, float or int, not '" + type +
                        "'");
        // Defaults end up as floats whatever the declared type: true is stored as 1.0 and a number
        // as it is, matching how setBool and setFloat write values at run time.
        if (pj.contains("default")) {
            const auto& d = pj["default"];
            if (d.is_boolean())
                p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (d.is_number())
                p.defaultValue = d.get<float>();
            else
                return fail("parameter '" + p.name + "': default must be a number or a bool");
        }
        c->parameters.push_back(p);
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return fail("needs a non-empty states array");
    for (const auto& sj : j["states"]) {
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
            return fail("a state needs a name");
        AnimatorState s;
        s.name = sj["name"].get<std::string>();
        s.speed = sj.value("speed", 1.0f);
        if (sj.contains("clip")) {
            const std::string clipName = sj["clip"].is_string() ? sj["clip"].get<std::string>() : "";
            // The search does not stop at a match, so among clips of the same name the last one
            // wins, whereas state() and parameter() return the first match.
            for (const auto& clip : clips)
                if (clip && clip->name == clipName) s.clip = clip;
            if (!s.clip) return fail("state '" + s.name + "': no clip named '" + clipName + "'");
        }
        c->states.push_back(std::move(s));
    }
    // This check and the transition checks below look names up in c->states, so the states must be
    // parsed before them.
    c->defaultState = j.value("defaultState", "");
    if (!c->defaultState.empty() && !c->state(c->defaultState))
        return fail("defaultState '" + c->defaultState + "' is not a state");
    static const std::pair<const char*, AnimatorCondition::Mode> modes[] = {
        {"if", AnimatorCondition::Mode::If},           {"ifNot", AnimatorCondition::Mode::IfNot},
        {"greater", AnimatorCondition::Mode::Greater}, {"less", AnimatorCondition::Mode::Less},
        {"equals", AnimatorCondition::Mode::Equals},   {"notEqual", AnimatorCondition::Mode::NotEqual}};
    // List order is kept and matters: advance takes the first transition that holds, so earlier
    // entries have priority.
    for (const auto& tj : j.value("transitions", nlohmann::json::array())) {
        if (!tj.is_object()) return fail("a transition is not an object");
        AnimatorTransition t;
        t.from = tj.value("from", "");
        t.to = tj.value("to", "");
        if (!c->state(t.to)) return fail("transition to '" + t.to + "': no such state");
        if (!t.from.empty() && t.from != "Any" && !c->state(t.from))
            return fail("transition from '" + t.from + "': no such state");
        t.hasExitTime = tj.value("hasExitTime", false);
        t.exitTime = tj.value("exitTime", 1.0f);
        for (const auto& cj : tj.value("conditions", nlohmann::json::array())) {
            AnimatorCondition cond;
            bool found = false;
            // The table is scanned to its end, so a condition with several mode keys takes the
            // last one in table order: {"if": "A", "less": "B"} becomes Less on B.
            for (const auto& [key, mode] : modes) {
                if (cj.is_object() && cj.contains(key) && cj[key].is_string()) {
                    cond.parameter = cj[key].get<std::string>();
                    cond.mode = mode;
                    found = true;
                }
            }
            if (!found)
                return fail("transition " + t.from + " -> " + t.to + ": a condition names no parameter");
            if (!c->parameter(cond.parameter))
                return fail("transition " + t.from + " -> " + t.to + ": no parameter named '" +
                            cond.parameter + "'");
            cond.threshold = cj.value("value", 0.0f);
            t.conditions.push_back(cond);
        }
        c->transitions.push_back(std::move(t));
    }
    return c;
}

// Const because getters call it too, which is why rt_ is mutable. It does its work once per
// controller: assigning another one is noticed by the pointer comparison on the next call and
// restarts in that controller's default state. Runtime's copy constructor copies nothing, so a
// copied Animator also starts afresh.
void Animator::ensureStarted() const {
    if (rt_.started && rt_.controller == controller.get()) return;
    rt_.started = true;
    rt_.controller = controller.get();
    rt_.time = 0.0f;
    rt_.state = nullptr;
    if (!controller) return;
    // try_emplace leaves existing entries alone, so after a controller change a parameter of the
    // same name keeps its current value instead of taking the new default.
    for (const auto& p : controller->parameters)
        rt_.values.try_emplace(p.name, p.defaultValue);
    // The pointer refers to an element of the controller's states vector, so that vector must not
    // be resized while an Animator is using it.
    rt_.state = controller->defaultState.empty()
                    ? (controller->states.empty() ? nullptr : &controller->states[0])
                    : controller->state(controller->defaultState);
}

void Animator::setBool(const std::string& name, bool value) {
    setFloat(name, value ? 1.0f : 0.0f);
}
bool Animator::getBool(const std::string& name) const {
    return getFloat(name) != 0.0f;
}
// The value stays at 1 until a transition that tests this trigger fires or resetTrigger clears it,
// so it can be set well before the transition becomes possible.
void Animator::setTrigger(const std::string& name) {
    setFloat(name, 1.0f);
}
void Animator::resetTrigger(const std::string& name) {
    setFloat(name, 0.0f);
}
// Going through float keeps integers exact up to 16777216; 16777217 would be stored as 16777216.
void Animator::setInteger(const std::string& name, int value) {
    setFloat(name, static_cast<float>(value));
}
int Animator::getInteger(const std::string& name) const {
    // The cast cuts towards zero, so a stored 2.7 reads as 2 and -2.7 as -2.
    return static_cast<int>(getFloat(name));
}

void Animator::setFloat(const std::string& name, float value) {
    ensureStarted();
    // Only declared parameters may be written. Reading is more lenient: getFloat returns 0 for an
    // unknown name and logs nothing.
    if (!controller || !controller->parameter(name)) {
        Log::warning("Animator on " + gameObject().name + ": parameter '" + name + "' does not exist");
        return;
    }
    rt_.values[name] = value;
}

float Animator::getFloat(const std::string& name) const {
    ensureStarted();
    auto it = rt_.values.find(name);
    return it == rt_.values.end() ? 0.0f : it->second;
}

bool Animator::hasState(const std::string& stateName) const {
    return controller && controller->state(stateName);
}

const std::string& Animator::currentStateName() const {
    ensureStarted();
    // Static because the function returns a reference, which must outlive the call even when there
    // is no state.
    static const std::string none;
    return rt_.state ? rt_.state->name : none;
}

float Animator::normalizedTime() const {
    ensureStarted();
    // Covers a state that only waits and a clip of zero length, where the division has no meaning.
    // The result of 0 means an exit time above 0 is not reached in such a state.
    if (!rt_.state || !rt_.state->clip || rt_.state->clip->duration() <= 0.0f) return 0.0f;
    return rt_.time / rt_.state->clip->duration();
}

// Poses the object at time 0 straight away, so the new state shows in the same frame. A state
// without a clip leaves the last pose standing.
void Animator::enter(const AnimatorState* s) {
    rt_.state = s;
    rt_.time = 0.0f;
    if (s && s->clip) s->clip->apply(transform(), 0.0f);
}

void Animator::play(const std::string& stateName) {
    // Must come before the switch: if the first start happened later, it would replace the state
    // chosen here with the default one.
    ensureStarted();
    const AnimatorState* s = controller ? controller->state(stateName) : nullptr;
    if (!s) {
        Log::warning("Animator on " + gameObject().name + ": no state named '" + stateName + "'");
        return;
    }
    if (s == rt_.state) return; // already playing: carry on
    enter(s);
}

// All conditions must hold, and the exit time, if used, must be reached as well. With a 2 second
// clip and exitTime 0.75, the transition is held back until the state clock reaches 1.5.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = getFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
        case AnimatorCondition::Mode::If:
            ok = v != 0.0f;
            break;
        case AnimatorCondition::Mode::IfNot:
            ok = v == 0.0f;
            break;
        case AnimatorCondition::Mode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorCondition::Mode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorCondition::Mode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorCondition::Mode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    // A transition with neither conditions nor an exit time does not fire at all, rather than
    // firing at once.
    return !t.conditions.empty() || t.hasExitTime;
}

void Animator::advance(float seconds) {
    ensureStarted();
    if (!rt_.state) return;
    // The two speeds multiply: 0.5 seconds at animator speed 2 and state speed 0.5 moves the clock
    // by 0.5.
    rt_.time += seconds * speed * rt_.state->speed;
    // At most one transition per frame, so a cycle of always-true transitions cannot spin.
    for (const auto& t : controller->transitions) {
        // A transition from any state skips the state it leads to; otherwise it would restart that
        // state each frame while its conditions hold. One that names its source may lead back to
        // the same state and restarts it.
        const bool fromHere =
            t.from.empty() || t.from == "Any" ? t.to != rt_.state->name : t.from == rt_.state->name;
        if (!fromHere || !conditionsHold(t)) continue;
        // Triggers are cleared only once the whole transition is accepted, so one that waits on
        // another condition or on the exit time stays set for a later frame.
        for (const auto& c : t.conditions)
            if (const auto* p = controller->parameter(c.parameter);
                p && p->type == AnimatorParamType::Trigger)
                rt_.values[c.parameter] = 0.0f; // a trigger is used up by the transition it fires
        // Time past the exit point is not carried over: leaving at 1.3 seconds with the exit at
        // 1.0 still starts the new state at 0.
        enter(controller->state(t.to));
        return;
    }
    if (rt_.state->clip) rt_.state->clip->apply(transform(), rt_.time);
}

void Animator::onUpdate() {
    advance(Time::deltaTime());
}

} // namespace engine
