#pragma once
// A checkpoint volume of a track: the last one the bike passed is remembered with the score,
// and after a crash the controller's respawn input can bring a fresh bike back there.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/ride_run.h"

#include <string>
#include <vector>

class Checkpoint : public engine::Cloneable<Checkpoint> {
public:
    std::vector<engine::Ref<engine::GameObject>> motorcyclePrefab;
    std::string tagToCheck = "Player";
    glm::vec4 activatedColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Ref<engine::MeshRenderer> objectToChangeColor, objectToChangeColor2;
    engine::Ref<engine::AudioSource> audioSource;
    static inline engine::Ref<engine::GameObject>& lastPoint = run::ride.lastPoint;
    static inline engine::Ref<engine::GameObject>& moto = run::ride.moto;
    static inline int& scoreAtLastPoint = run::ride.scoreAtLastPoint;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Places a fresh bike from `moto` at `lastPoint`. Callers check that `lastPoint` exists.
    static void Reset();
};
