#include "game/bike/checkpoint.h"

#include "engine/physics/collider.h"
#include "game/bike/motorcycle_controller.h"
#include "platform/pref_store.h"

using namespace engine;

void Checkpoint::onStart() {
    audioSource = gameObject().getComponent<AudioSource>();
    const int index = platform::PrefStore::getInt("Bike");
    // A stored index outside the list falls back to the first bike rather than nothing.
    if (index >= 0 && index < static_cast<int>(motorcyclePrefab.size()))
        moto = motorcyclePrefab[static_cast<std::size_t>(index)];
    else if (!motorcyclePrefab.empty())
        moto = motorcyclePrefab.front();
}

void Checkpoint::onTriggerEnter(Collider& other) {
    if (lastPoint == &gameObject()) return;
    if (other.gameObject().tag != tagToCheck) return;
    lastPoint = &gameObject();
    for (auto* marker : {objectToChangeColor.get(), objectToChangeColor2.get()})
        if (marker) marker->material.color = activatedColor;
    if (audioSource) audioSource->play();
    scoreAtLastPoint = Motorcycle_Controller::score;
}

void Checkpoint::Reset() {
    if (!lastPoint || !moto) return;
    instantiate(*moto, lastPoint->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Motorcycle_Controller::score = scoreAtLastPoint;
}
