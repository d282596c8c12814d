/*
 * Keeps the prop kinds in a map by type name, filled as PropRegistration objects are constructed
 * and searched through find(). The read functions turn one JSON field into a bounded float or
 * point and throw FieldError on bad input, so checks and builders share the same rules.
 * BuildContext makes its shared parents when a builder first asks and returns the same ones
 * afterwards.
 */
#include "content/props/prop_kinds.h"

#include "engine/ui/canvas.h"

#include <cmath>
#include <map>
#include <memory>

using namespace engine;
using json = engine::Json;

namespace props {
namespace {

// A local static is built on the first call, so registrations in other source files work whatever
// order the files' globals are initialised in.
std::map<std::string, PropKind>& registry() {
    static std::map<std::string, PropKind> kinds;
    return kinds;
}

std::string outOfRange() {
    return "out of range (numbers run from -" + std::to_string(int(kMaxCoordinate)) + " to " +
           std::to_string(int(kMaxCoordinate)) + ")";
}

} // namespace

PropRegistration::PropRegistration(PropKind kind) {
    std::string type = kind.type;
    // emplace keeps an existing entry, so if a type is registered twice the first one stays.
    registry().emplace(std::move(type), std::move(kind));
}

const PropKind* find(const std::string& type) {
    auto it = registry().find(type);
    // Map entries stay put when others are added, so the pointer remains valid.
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> typeNames() {
    std::vector<std::string> out;
    for (const auto& [name, kind] : registry())
        out.push_back(name);
    return out;
}

float number(const json& obj, const std::string& field, std::optional<float> fallback) {
    auto it = obj.find(field);
    if (it == obj.end()) {
        if (fallback) return *fallback;
        throw FieldError{field, "missing"};
    }
    if (!it->is_number()) throw FieldError{field, "expected a number, got " + std::string(it->type_name())};
    const double v = it->get<double>();
    // The limit itself passes: 10000 is accepted, 10000.5 is not.
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) throw FieldError{field, outOfRange()};
    return float(v);
}

float positive(const json& obj, const std::string& field, std::optional<float> fallback) {
    const float v = number(obj, field, fallback);
    // The fallback goes through this test too.
    if (v <= 0.0f) throw FieldError{field, "must be greater than 0"};
    return v;
}

glm::vec2 point(const json& obj, const std::string& field) {
    auto p = optionalPoint(obj, field);
    if (!p) throw FieldError{field, "missing"};
    return *p;
}

std::optional<glm::vec2> optionalPoint(const json& obj, const std::string& field) {
    auto it = obj.find(field);
    if (it == obj.end()) return std::nullopt;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw FieldError{field, "expected [x, y] numbers"};
    // Read as doubles: a float cannot hold 1e300, and converting it would be undefined.
    const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
    for (double v : {x, y})
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) throw FieldError{field, outOfRange()};
    return glm::vec2(float(x), float(y));
}

Transform& BuildContext::gates() {
    if (!gates_) gates_ = &createObject("CheckPoints", &root).transform();
    return *gates_;
}

Transform& BuildContext::hud() {
    if (!hud_) {
        GameObject& canvas = createObject("PropHud", &root);
        canvas.addComponent<Canvas>().sortOrder = 1;
        hud_ = &canvas.transform();
    }
    return *hud_;
}

} // namespace props
