#include "content/props/prop_kinds.h"

#include "engine/ui/canvas.h"

#include <cmath>
#include <map>
#include <memory>

using namespace engine;
using json = engine::Json;

namespace props {
namespace {

std::map<std::string, PropKind>& registry() {
    static std::map<std::string, PropKind> kinds;
    return kinds;
}

constexpr float kLimit = 100000.0f;

} // namespace

PropRegistration::PropRegistration(PropKind kind) {
    std::string type = kind.type;
    registry().emplace(std::move(type), std::move(kind));
}

const PropKind* find(const std::string& type) {
    auto it = registry().find(type);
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
    if (!std::isfinite(v) || std::fabs(v) > kLimit) throw FieldError{field, "out of range"};
    return float(v);
}

float positive(const json& obj, const std::string& field, std::optional<float> fallback) {
    const float v = number(obj, field, fallback);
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
    glm::vec2 p((*it)[0].get<float>(), (*it)[1].get<float>());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kLimit || std::fabs(p.y) > kLimit)
        throw FieldError{field, "out of range"};
    return p;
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
