#include "game/bike/checkpoint.h"

#include "engine/physics/collider.h"
#include "game/bike/motorcycle_controller.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;

void Checkpoint::onStart() {
    audioSource = gameObject().getComponent<AudioSource>();
    // The bike being ridden comes back: the template named by the stored choice, with the
    // stored index as the fallback of a scene that stores no name.
    const std::string ridden = platform::PrefStore::getString(SaveKeys::PlayerCar);
    for (const auto& b : motorcyclePrefab)
        if (b && !ridden.empty() && b->name == ridden) {
            moto = b;
            return;
        }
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
