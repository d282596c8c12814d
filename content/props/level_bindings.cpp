#include "content/props/level_bindings.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/bike/motorcycle_controller.h"
#include "game/bike/smooth_follow.h"
#include "game/level/oppo_win.h"
#include "game/level/parking_detector.h"
#include "game/level/player_check_points.h"
#include "game/ui/panel_anim.h"

using namespace engine;

namespace props {

// The frame stops a little short of the finish's centre once the rider has touched it.
constexpr float kLineReach = 3.0f;

void LevelBindings::onStart() {
    for (auto* parking : gameObject().getComponentsInChildren<ParkingDetector>(true))
        parking->ResetParkingDectector();
    // Once the rival wins, the player's finish no longer counts.
    if (Transform* finish = transform().find("Finish"))
        for (auto* oppo : gameObject().getComponentsInChildren<OppoWin>(true))
            oppo->CompTrigger.emplace_back(&finish->gameObject());
}

void LevelBindings::onUpdate() {
    Motorcycle_Controller* player = Motorcycle_Controller::Instance.get();
    GameObject* bike = player ? &player->gameObject() : nullptr;
    if (bound_) {
        if (auto* gates = bound_->getComponentInChildren<PlayerCheckPoints>(true)) {
            gate_ = gates->i;
            passed_ = gates->counter;
        }
    }
    // The race is decided at the line: once the player is past it, the rival's finish goes.
    if (player && player->body && !Motorcycle_Controller::crashed)
        if (Transform* finish = transform().find("Finish");
            finish && player->body->transform().position().x >= finish->position().x - kLineReach)
            for (auto* oppo : gameObject().getComponentsInChildren<OppoWin>())
                oppo->gameObject().setActive(false);
    if (!bike || bound_.get() == bike) return;
    const bool first = !bound_;
    bound_ = bike;
    if (auto* gates = bike->getComponentInChildren<PlayerCheckPoints>(true)) {
        gates->LevelOn();
        if (first) {
            gates->ResetCheckPoints();
        } else {
            gates->i = gate_;
            gates->counter = passed_;
        }
    }
    for (auto* oppo : gameObject().getComponentsInChildren<OppoWin>(true)) {
        oppo->PlayerBikesBody.clear();
        if (player->body) oppo->PlayerBikesBody.emplace_back(&player->body->gameObject());
    }
}

void OpponentRider::onLateUpdate() {
    auto* c = gameObject().getComponent<Motorcycle_Controller2>();
    if (!c) return;
    // The opponent's controller starts after the player's and would take the camera.
    if (!cameraKept_) {
        Motorcycle_Controller* player = Motorcycle_Controller::Instance.get();
        GameObject* cam = findWithTag("MainCamera");
        auto* follow = cam ? cam->getComponent<SmoothFollow>() : nullptr;
        if (follow && player && player->body) {
            follow->target = &player->body->gameObject();
            cameraKept_ = true;
        }
    }
    // Read by the controller's next physics steps, before its frame pass clears them.
    const bool ride = Motorcycle_Controller2::isControllable && !Motorcycle_Controller2::crashed;
    c->accelerate = ride;
    c->left = c->right = c->leftORright = false;
    if (!ride || !c->body || !c->inAir) return;
    float pitch = c->body->transform().eulerAngles().z;
    if (pitch > 180.0f) pitch -= 360.0f;
    if (pitch > 12.0f)
        c->right = true; // nose up: lean forward
    else if (pitch < -12.0f)
        c->left = true; // nose down: lean back
    c->leftORright = c->left || c->right;
}

void PanelOnEnable::onEnable() {
    if (auto* anim = gameObject().getComponent<PanelAnim>()) anim->playIn();
}

void ParkingEntry::onTriggerEnter(Collider& other) {
    if (detector && other.gameObject().compareTag("Player") && !detector->activeSelf())
        detector->setActive(true);
}

} // namespace props
