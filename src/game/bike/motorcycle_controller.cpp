#include "game/bike/motorcycle_controller.h"

#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "game/bike/bike_cameras.h"
#include "game/bike/checkpoint.h"

#include <algorithm>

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

bool isLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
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
    if (is2D || scene == kLevelScene) setCameraTarget(is2D, body ? &body->gameObject() : nullptr);

    ignoreWheelFrame(frontWheel.get(), body.get());
    ignoreWheelFrame(rearWheel.get(), body.get());
    ignoreLayers("Motorcycle", "Ragdoll", true);
    ignoreLayers("Motorcycle", "Motorcycle", true);

    if (scene == kLevelScene && body) audioSource = body->gameObject().template getComponent<AudioSource>();

    if (frontWheel) frontWheel->setMaxAngularVelocity(speed);
    if (rearWheel) rearWheel->setMaxAngularVelocity(speed);
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::readAxes() {
    const float h = Input::getAxisRaw("Horizontal");
    const float v = Input::getAxisRaw("Vertical");
    leftORright = h != 0.0f;
    right = h > 0.0f;
    left = h < 0.0f;
    // The controller's X and B buttons are among the throttle's and the brake's default
    // inputs, so a rebind moves them like any other.
    accelerate = v > 0.0f;
    brake = v < 0.0f;
    if (Input::getAxisRaw("Fire1") > 0.0f) {
        jump = true;
    } else if (jumpDuration == 0.0f) {
        jumpDuration = 2.0f;
        jump = false;
    }
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::readTilt() {
    leftORright = accelerate = brake = left = right = false;
    if (!usingAccelerometer || !isLandscape(Input::orientation())) return;
    const float x = Input::acceleration().x;
    if (x > 0.07f) {
        left = true;
        leftORright = true;
    } else if (x < -0.07f) {
        right = true;
        leftORright = true;
    }
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::detectFlip() {
    flipDone = false;
    if (!body) return;
    const float z = body->transform().eulerAngles().z;
    if (z > 210.0f && z < 220.0f) flip = true;
    if (z > 320.0f && flip) {
        flipDone = true;
        flip = false;
    }
    if (z < 30.0f && flip) {
        flipDone = true;
        flip = false;
    }
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::carryOutCrash() {
    if (SceneManager::activeIndex() == kMenuScene && leftHand) setCameraTarget(is2D, &leftHand->gameObject());
    for (auto* joint : {leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get()})
        if (joint) destroy(*joint);
    if (hips) destroy(*hips);
    ignoreLayers("Motorcycle", "Ragdoll", false);
    if (!is2D)
        for (auto* rb : {body.get(), frontFork.get(), frontWheel.get(), rearFork.get(), rearWheel.get()})
            if (rb) rb->setConstraints(RigidbodyConstraints::None);
    isControllable = false;
    crashed = true;
}

template <class Self, class J> void MotorcycleControllerBase<Self, J>::onUpdate() {
    const float dt = Time::deltaTime();
    if (isControllable) {
        if (!forMobile)
            readAxes();
        else
            readTilt();

        detectFlip();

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
    if (SceneManager::activeIndex() == kLevelScene && audioSource) audioSource->setPitch(pitch);

    const auto& touches = Input::touches();
    const bool firstTouchIsZero = !touches.empty() && touches[0].fingerId == 0;
    if ((Input::getActionDown("restart") || (touches.size() >= 2 && firstTouchIsZero)) && crashed) {
        score = 0;
        SceneManager::loadScene("scene2");
    }
    if (Checkpoint::lastPoint) {
        if ((Input::getActionDown("checkpoint") || firstTouchIsZero) && crashed) {
            Checkpoint::Reset();
            destroy(transform().root()->gameObject());
        }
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
        jump = false;
        onGround = true;
    } else {
        onGround = false;
        inAir = false;
    }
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
        if (left) {
            if (inAir)
                body->addTorque({0.0f, 0.0f, kAirLeanBack});
            else
                body->addTorque({0.0f, 0.0f, kGroundLean}, ForceMode::Impulse);
        } else if (right) {
            if (inAir)
                body->addTorque({0.0f, 0.0f, kAirLeanForward});
            else
                body->addTorque({0.0f, 0.0f, -kGroundLean}, ForceMode::Impulse);
        }
    }

    if (jump) {
        if (onGround && body) body->addForce(transform().up() * kJumpImpulse, ForceMode::Impulse);
        if (jumpDuration > 0.0f) jumpDuration -= dt;
    }

    probeGround();
}

template class MotorcycleControllerBase<Motorcycle_Controller, HingeJoint>;
template class MotorcycleControllerBase<Motorcycle_Controller2, CharacterJoint>;
