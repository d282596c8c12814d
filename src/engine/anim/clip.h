#pragma once
// Animation clips: keyframed local position, rotation and scale of an object and of its
// named descendants. Clips are content data; they read and write JSON:
//   {"name": "Drop", "length": 1.5, "loop": false, "tracks": [
//     {"path": "", "property": "position", "keys": [[0, 0, 2, 0], [1.5, 0, 0, 0]]},
//     {"path": "Lid/Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 90, 0, 0]]}]}
// A key is [time, x, y, z]; rotations are Euler degrees (z, x, y order like Transform).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class AnimProperty { Position, Rotation, Scale };

struct AnimationTrack {
    std::string path; // "" = the animated object itself, "A/B" = a descendant by names
    AnimProperty property = AnimProperty::Position;
    std::vector<float> times;         // ascending
    std::vector<glm::vec3> vectors;   // position and scale keys
    std::vector<glm::quat> rotations; // rotation keys
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f; // 0: the last key's time
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    float duration() const;
    // Builders for content code; keys are (time, value), rotations in Euler degrees.
    AnimationClip& position(const std::string& path, std::vector<std::pair<float, glm::vec3>> keys);
    AnimationClip& rotation(const std::string& path, std::vector<std::pair<float, glm::vec3>> keys);
    AnimationClip& scale(const std::string& path, std::vector<std::pair<float, glm::vec3>> keys);

    // Sets the sampled pose at `time` seconds (wrapped when looping, else clamped).
    void apply(Transform& root, float time) const;

    // Null with "clip 'NAME': reason" in error for bad data.
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& j, std::string& error);
    nlohmann::json toJson() const;
};

} // namespace engine
