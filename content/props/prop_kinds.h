#pragma once
// The prop palette of the level files. Each prop kind registers its type name, the fields it
// accepts, a check that runs on the loader's worker thread and a builder that makes its
// objects under the level root on the main thread (docs/level-format.md lists them).
#include "content/prefabs/track_builder.h"
#include "engine/core/engine.h"

#include "engine/core/json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace props {

// The level format's limits (docs/level-format.md); a value beyond them is a typo or a hostile
// file, and refusing it keeps one file from stalling every level load.
constexpr float kMaxCoordinate = 10000.0f; // metres, any number that places or sizes a piece

// A failed check of one field; the loader adds the file and the object.
struct FieldError {
    std::string field, why;
};

// Typed reads that throw FieldError.
float number(const engine::Json& obj, const std::string& field, std::optional<float> fallback = {});
float positive(const engine::Json& obj, const std::string& field, std::optional<float> fallback = {});
glm::vec2 point(const engine::Json& obj, const std::string& field);
std::optional<glm::vec2> optionalPoint(const engine::Json& obj, const std::string& field);

// What a builder may use while it makes a prop.
struct BuildContext {
    engine::Transform& root;    // the level root
    const track::Style& style;  // the level's surface colours
    std::string theme;          // "default", "sky" or "city"
    glm::vec2 start, finish;    // the level's "BikePOs" and "Finish"
    engine::Transform& gates(); // the level's "CheckPoints" (made on first use)
    engine::Transform& hud();   // a canvas of this level's own (made on first use)

    BuildContext(engine::Transform& r, const track::Style& s, std::string t, glm::vec2 a, glm::vec2 b)
        : root(r), style(s), theme(std::move(t)), start(a), finish(b) {}

private:
    engine::Transform* gates_ = nullptr;
    engine::Transform* hud_ = nullptr;
};

struct PropKind {
    std::string type;
    std::vector<std::string> fields;                // accepted besides "type" and "name"
    std::function<void(const engine::Json&)> check; // throws FieldError
    std::function<void(BuildContext&, const engine::Json&, const std::string& name)> build;
};

struct PropRegistration {
    explicit PropRegistration(PropKind kind);
};

const PropKind* find(const std::string& type);
std::vector<std::string> typeNames();

} // namespace props
