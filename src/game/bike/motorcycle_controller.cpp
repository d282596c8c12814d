#include "game/bike/motorcycle_controller.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "game/bike/camera_follow_2d.h"
#include "game/bike/checkpoint.h"
#include "game/bike/smooth_follow.h"
#include "game/replay/ride_controls.h"
#include "game/scenes/build_list.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

GameObject* mainCamera() {
    return findWithTag("MainCamera");
}

// The follow component on the main camera that the bike points at its frame or rider.
void setCameraTarget(bool is2D, GameObject* target) {
    GameObject* cam = mainCamera();
    if (!cam || !target) return;
    if (is2D) {
        if (auto* f = cam->getComponent<CameraFollow2D>()) f->target = target;
    } else if (auto* f = cam->getComponent<SmoothFollow>()) {
        f->target = target;
    }
}

void ignoreLayers(const char* a, const char* b, bool ignore) {
    const int la = Layers::nameToLayer(a), lb = Layers::nameToLayer(b);
    if (la >= 0 && lb >= 0) Physics::ignoreLayerCollision(la, lb, ignore);
}

void ignoreWheelFrame(Rigidbody* wheel, Rigidbody* frame) {
    if (!wheel || !frame) return;
    auto* wc = wheel->gameObject().getComponent<Collider>();
    auto* fc = frame->gameObject().getComponent<Collider>();
    if (wc && fc) Physics::ignoreCollision(*wc, *fc, true);
}

} // namespace

void setFreezeRotation(Rigidbody& body, bool freeze) {
    const unsigned flags = body.constraints();
    body.setConstraints(freeze ? flags | RigidbodyConstraints::FreezeRotation
                               : flags & ~unsigned(RigidbodyConstraints::FreezeRotation));
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::onCreate() {
    Instance = static_cast<Self*>(this);
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::onStart() {
    crash = false;
    crashed = false;
    isControllable = true;

    const int scene = SceneManager::activeIndex();
    if (is2D || scene == scenes::kLevel) setCameraTarget(is2D, body ? &body->gameObject() : nullptr);

    ignoreWheelFrame(frontWheel.get(), body.get());
    ignoreWheelFrame(rearWheel.get(), body.get());
    ignoreLayers("Motorcycle", "Ragdoll", true);
    ignoreLayers("Motorcycle", "Motorcycle", true);

    if (scene == scenes::kLevel && body)
        audioSource = body->gameObject().template getComponent<AudioSource>();

    if (frontWheel) frontWheel->setMaxAngularVelocity(speed);
    if (rearWheel) rearWheel->setMaxAngularVelocity(speed);
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::readAxes() {
    const replay::RideControls& c = replay::RideControls::current();
    const float h = c.horizontal();
    const float v = c.vertical();
    leftORright = h != 0.0f;
    right = h > 0.0f;
    left = h < 0.0f;
    // The controller's X and B buttons are among the throttle's and the brake's default
    // inputs, so a rebind moves them like any other.
    accelerate = v > 0.0f;
    brake = v < 0.0f;
    // One jump per press: holding the key does not jump again.
    const bool fire = c.has(replay::kFire);
    if (fire && !fireHeld_) jumpPressed_ = true;
    fireHeld_ = fire;
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::readTilt() {
    leftORright = accelerate = brake = left = right = false;
    if (!usingAccelerometer) return;
    const replay::RideControls& c = replay::RideControls::current();
    if (c.has(replay::kTiltLeft)) {
        left = true;
        leftORright = true;
    } else if (c.has(replay::kTiltRight)) {
        right = true;
        leftORright = true;
    }
}

// The flips counted in the physics steps, handed out as a one-frame pulse each: whichever
// reader runs in a frame sees every flip exactly once, at any frame rate.
template <class Self, class J> void MotorcycleControllerBase<Self, J>::detectFlip() {
    flipDone = flipsPending_ > 0;
    if (flipDone) --flipsPending_;
}

// Whole turns of the frame in the air, from the frame's pitch in every physics step, so no
// frame rate can step over a turn and no wobble counts one twice. The count starts again on
// every touch of the ground.
template <class Self, class J> void MotorcycleControllerBase<Self, J>::countAirTurn(float) {
    if (!body) return;
    const glm::vec3 nose = body->transform().right();
    const float pitch = glm::degrees(std::atan2(nose.y, nose.x));
    if (!pitchKnown_) lastPitch_ = pitch;
    pitchKnown_ = true;
    float turned = pitch - lastPitch_;
    if (turned > 180.0f) turned -= 360.0f;
    if (turned <= -180.0f) turned += 360.0f;
    lastPitch_ = pitch;
    if (onGround) {
        airTurn_ = 0.0f;
        return;
    }
    airTurn_ += turned;
    // Past upside down and back within kUprightDegrees of level: one whole turn (a take-off
    // from a ramp starts it tilted, so the turn itself may be a little short of 360).
    if (std::fabs(airTurn_) >= 180.0f && std::fabs(pitch) <= kUprightDegrees) {
        ++flipsPending_;
        airTurn_ -= airTurn_ > 0.0f ? 360.0f : -360.0f;
    }
}

template <class Self, class J> float MotorcycleControllerBase<Self, J>::airSpinFactor() const {
    return std::clamp(std::pow(std::max(inAirRotationSpeed, 0.0f) / kBaseInAirRotation, 0.25f), 0.5f, 2.0f);
}

template <class Self, class J> float MotorcycleControllerBase<Self, J>::wheelieFactor() const {
    return std::clamp(std::sqrt(std::max(wheelieStrength, 0.0f) / kBaseWheelieStrength), 0.5f, 2.0f);
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::carryOutCrash() {
    if (SceneManager::activeIndex() == scenes::kMainMenu && leftHand)
        setCameraTarget(is2D, &leftHand->gameObject());
    for (auto* joint : {leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get()})
        if (joint) destroy(*joint);
    if (hips) destroy(*hips);
    ignoreLayers("Motorcycle", "Ragdoll", false);
    if (!is2D)
        for (auto* rb : {body.get(), frontFork.get(), frontWheel.get(), rearFork.get(), rearWheel.get()})
            if (rb) rb->setConstraints(RigidbodyConstraints::None);
    isControllable = false;
    crashed = true;
    flipsPending_ = 0;
    pushSteps_ = 0;
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::onUpdate() {
    const float dt = Time::deltaTime();
    detectFlip();
    if (isControllable) {
        if (!forMobile)
            readAxes();
        else
            readTilt();

        if (leftORright && hips) {
            const glm::vec3 current = hips->targetPosition();
            const float k = leanSpeed * dt;
            if (left) hips->setTargetPosition(current + (leanBackwardTargetPosition - current) * k);
            if (right) hips->setTargetPosition(current + (leanForwardTargetPosition - current) * k);
        }

        if (accelerate) {
            const glm::vec3 w = rearWheel ? rearWheel->angularVelocity() : glm::vec3(0.0f);
            const float p = glm::dot(w, w) / speed;
            pitch = std::clamp(1.0f + p * 2.0f * dt, 0.5f, 1.8f);
        } else {
            pitch = std::clamp(pitch - 2.0f * dt, 0.5f, 1.8f);
        }
    }

    if (crash && !crashed) carryOutCrash();

    pitch = std::clamp(pitch - 2.0f * dt, 0.5f, 1.8f);
    if (SceneManager::activeIndex() == scenes::kLevel && audioSource) audioSource->setPitch(pitch);

    readRestartInputs();
}

// While the bike lies crashed: R (or two fingers) rides the same level again; C (or one
// finger) brings the ridden bike back at the last checkpoint reached, if there is one.
template <class Self, class J> void MotorcycleControllerBase<Self, J>::readRestartInputs() {
    if (!crashed) return;
    const replay::RideControls& c = replay::RideControls::current();
    if (c.has(replay::kRestart)) {
        score = 0;
        if (SceneManager::activeIndex() == scenes::kLevel)
            SceneManager::loadScene(scenes::kLevel); // the level keeps its choice of level and bike
        else
            SceneManager::loadScene(scenes::nameOf(scenes::kFreeRide));
        return;
    }
    if (Checkpoint::lastPoint && c.has(replay::kCheckpoint)) {
        Checkpoint::Reset();
        Log::info("Respawned at the last checkpoint");
        // Only the crashed bike goes; the crash is over with it.
        crash = false;
        crashed = false;
        destroy(gameObject());
    }
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::probeGround() {
    if (!rearWheel || !body) return;
    const glm::vec3 origin = rearWheel->transform().position();
    const glm::vec3 down = -body->transform().up();
    if (!Physics::raycast(origin, down, kProbeLength, hit)) {
        onGround = false;
        inAir = true;
    } else if (hit.collider && hit.collider->gameObject().compareTag("Ground")) {
        if (pushSteps_ == 0) jump = false; // landed (not still pushing off)
        onGround = true;
        inAir = false;
    } else {
        onGround = false;
        inAir = false;
    }
    // A wheelie: the rear wheel on the ground below it, the front one clear of it.
    auto touches = [](const Rigidbody* wheel) {
        RaycastHit h;
        return wheel &&
               Physics::raycast(wheel->transform().position(), {0.0f, -1.0f, 0.0f}, kProbeLength, h) &&
               h.collider && h.collider->gameObject().compareTag("Ground");
    };
    oneWheeling = touches(rearWheel.get()) && frontWheel && !touches(frontWheel.get());
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::onFixedUpdate() {
    if (!isControllable) {
        if (dirt) dirt->stop();
        return;
    }
    const float dt = Time::deltaTime();

    if (accelerate) {
        const glm::vec3 drive(0.0f, 0.0f, -speed * acceleration * dt);
        if (rearWheel) setFreezeRotation(*rearWheel, false);
        if (frontWheel) setFreezeRotation(*frontWheel, false);
        if (rearWheel) rearWheel->addTorque(drive, ForceMode::Impulse);
        if (frontWheel) frontWheel->addTorque(drive, ForceMode::Impulse);
        if (dirt) {
            if (onGround) {
                if (!dirt->isPlaying()) dirt->play();
                if (rearWheel) dirt->transform().setPosition(rearWheel->transform().position());
            } else {
                dirt->stop();
            }
        }
    } else if (dirt) {
        dirt->stop();
    }

    if (rearWheel) setFreezeRotation(*rearWheel, brake);

    if (body) {
        // The air spin upgrade turns the bike faster in the air, the wheelie upgrade leans it
        // back harder on the ground.
        if (left) {
            if (inAir)
                body->addTorque({0.0f, 0.0f, kAirLeanBack * airSpinFactor()});
            else
                body->addTorque({0.0f, 0.0f, kGroundLean * wheelieFactor()}, ForceMode::Impulse);
        } else if (right) {
            if (inAir)
                body->addTorque({0.0f, 0.0f, kAirLeanForward * airSpinFactor()});
            else
                body->addTorque({0.0f, 0.0f, -kGroundLean}, ForceMode::Impulse);
        }
    }

    // A press jumps from the ground once the timer is full; the push-off lasts a few steps
    // while the rear wheel still finds the ground, and the timer then runs down and refills.
    if (jumpPressed_) {
        jumpPressed_ = false;
        if (onGround && jumpDuration >= kJumpCooldown) {
            jump = true;
            pushSteps_ = kJumpPushSteps;
            jumpDuration -= dt;
        }
    }
    if (pushSteps_ > 0) {
        if (onGround && body) body->addForce(transform().up() * kJumpImpulse, ForceMode::Impulse);
        --pushSteps_;
    }
    if (jumpDuration < kJumpCooldown) {
        jumpDuration -= dt;
        if (jumpDuration <= 0.0f) jumpDuration = kJumpCooldown;
    }

    probeGround();
    countAirTurn(dt);
}

template class MotorcycleControllerBase<Motorcycle_Controller, HingeJoint>;
template class MotorcycleControllerBase<Motorcycle_Controller2, CharacterJoint>;
