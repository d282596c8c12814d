/*
 * Stores keyframed motion as tracks, samples it onto a transform hierarchy, and converts it to and
 * from JSON. The builder methods and fromJson both go through makeTrack, which sorts the keys and
 * turns Euler angles into quaternions. apply relies on that order: it maps the requested time into
 * the clip, has locate find the surrounding keys for each track, and writes the blended value to
 * the target transform. toJson reverses the conversion, giving rotations back as Euler angles.
 */
#include "engine/anim/clip.h"

#include "engine/core/transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* propertyName(AnimProperty p) {
    switch (p) {
    case AnimProperty::Position:
        return "position";
    case AnimProperty::Rotation:
        return "rotation";
    default:
        return "scale";
    }
}

// Index of the key at or before t and the blend towards the next one.
std::pair<std::size_t, float> locate(const std::vector<float>& times, float t) {
    // Times outside the keys hold the nearest end key with no blend, and an empty or single-key
    // list yields index 0. Past this point t lies strictly between the first and last key.
    if (times.size() < 2 || t <= times.front()) return {0, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 0.0f};
    // upper_bound finds the first key later than t, so the one before it starts the span. For
    // times 0, 1, 3 and t = 1.5 it finds index 2, giving i = 1, a span of 2 and a blend of 0.25.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(it - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    return {i, span > 0.0f ? (t - times[i]) / span : 0.0f};
}

AnimationTrack makeTrack(const std::string& path, AnimProperty p,
                         std::vector<std::pair<float, glm::vec3>> keys) {
    // A stable sort keeps keys of equal time in the order given. Two keys at time 1 between others
    // therefore make a jump: the blend runs towards the first, and from 1 on the second applies.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    AnimationTrack t;
    t.path = path;
    t.property = p;
    // Only one of rotations and vectors is filled, with one entry per time, so an index into times
    // is valid for the list that matches the property.
    for (const auto& [time, v] : keys) {
        t.times.push_back(time);
        if (p == AnimProperty::Rotation)
            t.rotations.push_back(Transform::fromEuler(v));
        else
            t.vectors.push_back(v);
    }
    return t;
}

} // namespace

// An explicit length wins even if keys lie beyond it; otherwise the latest last key over all
// tracks counts. With no keys the result is 0.
float AnimationClip::duration() const {
    if (length > 0.0f) return length;
    float d = 0.0f;
    for (const auto& t : tracks)
        if (!t.times.empty()) d = std::max(d, t.times.back());
    return d;
}

AnimationClip& AnimationClip::position(const std::string& path,
                                       std::vector<std::pair<float, glm::vec3>> keys) {
    tracks.push_back(makeTrack(path, AnimProperty::Position, std::move(keys)));
    return *this;
}
AnimationClip& AnimationClip::rotation(const std::string& path,
                                       std::vector<std::pair<float, glm::vec3>> keys) {
    tracks.push_back(makeTrack(path, AnimProperty::Rotation, std::move(keys)));
    return *this;
}
AnimationClip& AnimationClip::scale(const std::string& path, std::vector<std::pair<float, glm::vec3>> keys) {
    tracks.push_back(makeTrack(path, AnimProperty::Scale, std::move(keys)));
    return *this;
}

void AnimationClip::apply(Transform& root, float time) const {
    const float d = duration();
    float t = time;
    if (loop && d > 0.0f) {
        // fmod keeps the sign of its input, so negative times need the extra step. With a duration
        // of 1.5, time 4 maps to 1.0, -0.5 also maps to 1.0, and exactly 1.5 wraps to 0.
        t = std::fmod(time, d);
        if (t < 0.0f) t += d;
    } else {
        t = std::clamp(time, 0.0f, d);
    }
    for (const auto& track : tracks) {
        if (track.times.empty()) continue;
        Transform* target = track.path.empty() ? &root : root.find(track.path);
        // A track whose path finds nothing is passed over, and the other tracks still apply.
        if (!target) continue;
        const auto [i, f] = locate(track.times, t);
        // On the last key there is no next one, so j stays at i and the blend returns that key
        // unchanged.
        const std::size_t j = std::min(i + 1, track.times.size() - 1);
        switch (track.property) {
        case AnimProperty::Position:
            target->setLocalPosition(glm::mix(track.vectors[i], track.vectors[j], f));
            break;
        case AnimProperty::Scale:
            target->setLocalScale(glm::mix(track.vectors[i], track.vectors[j], f));
            break;
        case AnimProperty::Rotation:
            // slerp takes the shorter way round, so keys at 0 and 270 degrees about one axis turn
            // back by 90. A longer turn needs keys in between.
            target->setLocalRotation(glm::slerp(track.rotations[i], track.rotations[j], f));
            break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& j, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    auto fail = [&](const std::string& why) {
        error = "clip '" + clip->name + "': " + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("is not a JSON object");
    // Read before the other fields so that their error messages can name the clip.
    if (j.contains("name") && j["name"].is_string()) clip->name = j["name"].get<std::string>();
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<double>() < 0)
            return fail("length must be a number >= 0");
        clip->length = j["length"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop must be true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) return fail("needs a tracks array");
    for (const auto& tj : j["tracks"]) {
        if (!tj.is_object()) return fail("a track is not an object");
        const std::string path = tj.value("path", "");
        const std::string prop = tj.value("property", "");
        AnimProperty p;
        if (prop == "position")
            p = AnimProperty::Position;
        else if (prop == "rotation")
            p = AnimProperty::Rotation;
        else if (prop == "scale")
            p = AnimProperty::Scale;
        else
            return fail("track '" + path + "': property must be position, rotation or scale, not '" + prop +
                        "'");
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
            return fail("track '" + path + "' " + prop + ": needs a non-empty keys array");
        std::vector<std::pair<float, glm::vec3>> keys;
        for (const auto& k : tj["keys"]) {
            if (!k.is_array() || k.size() != 4 ||
                !std::all_of(k.begin(), k.end(), [](const auto& x) { return x.is_number(); }))
                return fail("track '" + path + "' " + prop + ": a key must be [time, x, y, z]");
            keys.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
        }
        // makeTrack sorts the keys, so the JSON may list them in any order.
        clip->tracks.push_back(makeTrack(path, p, std::move(keys)));
    }
    return clip;
}

nlohmann::json AnimationClip::toJson() const {
    // Writes the raw length, not duration(), so a length of 0 still follows the last key after
    // reloading.
    nlohmann::json j{{"name", name}, {"length", length}, {"loop", loop}, {"tracks", nlohmann::json::array()}};
    for (const auto& t : tracks) {
        nlohmann::json keys = nlohmann::json::array();
        for (std::size_t i = 0; i < t.times.size(); ++i) {
            // The authored angles are not kept, so they are worked out again from the quaternion.
            const glm::vec3 v =
                t.property == AnimProperty::Rotation ? Transform::toEuler(t.rotations[i]) : t.vectors[i];
            keys.push_back({t.times[i], v.x, v.y, v.z});
        }
        j["tracks"].push_back({{"path", t.path}, {"property", propertyName(t.property)}, {"keys", keys}});
    }
    return j;
}

} // namespace engine
