#pragma once
// The component that makes a bike template rideable: reads the rider's input every frame,
// leans the rider, drives the wheels and probes the ground every physics step, counts flips,
// drives the engine pitch and carries out the crash once the body trigger has called it.
//
// Two classes share the behaviour: Motorcycle_Controller (hands and feet on hinges) and
// Motorcycle_Controller2 (ball-and-socket limbs). Each has its own class-wide flags.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/bike/ride_run.h"
#include "game/scenes/build_list.h"

#include <glm/glm.hpp>

template <class Self, class LimbJoint> class MotorcycleControllerBase : public engine::Component {
public:
private:
    static constexpr bool kSecond = std::is_same_v<Self, Motorcycle_Controller2>;
    static constexpr ControllerFlags& flags() {
        if constexpr (kSecond)
            return run::ride.controller2;
        else
            return run::ride.controller;
    }
    static constexpr engine::Ref<Self>& instanceSlot() {
        if constexpr (kSecond)
            return run::ride.controller2Instance;
        else
            return run::ride.controllerInstance;
    }

public:
    // Class-wide riding state shared with the body trigger, the level manager and checkpoints;
    // each controller class has its own, kept in run::ride.
    static inline bool& crash = flags().crash;
    static inline bool& crashed = flags().crashed;
    static inline bool& isControllable = flags().isControllable;
    static inline int& score = flags().score;
    static inline engine::Ref<Self>& Instance = instanceSlot();

    bool forMobile = false;
    bool is2D = false;
    bool usingAccelerometer = false;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Rigidbody> frontFork, rearFork;
    engine::Ref<engine::Rigidbody> frontWheel, rearWheel;
    float speed = 60.0f;
    float acceleration = 60.0f;
    float groundedWeightFactor = 20.0f;
    float inAirRotationSpeed = 10.0f;
    float wheelieStrength = 15.0f;
    engine::Ref<LimbJoint> leftHand, rightHand, leftFoot, rightFoot;
    engine::Ref<engine::ConfigurableJoint> hips;
    glm::vec3 leanBackwardTargetPosition{0.0f};
    glm::vec3 leanForwardTargetPosition{0.0f};
    float leanSpeed = 2.0f;
    engine::Ref<engine::ParticleSystem> dirt;
    glm::vec4 scoreTextColor{1.0f};
    engine::RaycastHit hit;
    bool onGround = false;
    bool inAir = false;
    bool oneWheeling = false;
    engine::Ref<engine::AudioSource> audioSource;
    float pitch = 0.0f;
    bool flip = false;
    bool accelerate = false, brake = false, left = false, right = false, leftORright = false, jump = false;
    bool flipDone = false;
    float jumpDuration = 2.0f;

    // Build indices the controller tells apart: the menu (its garage shows a live bike) and
    // the level scene.
    // Fixed riding constants.
    static constexpr float kAirLeanBack = 33.0f;
    static constexpr float kAirLeanForward = -50.0f;
    static constexpr float kGroundLean = 0.68f;
    static constexpr float kJumpImpulse = 7.0f;
    static constexpr float kProbeLength = 0.4f;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

private:
    void readAxes();
    void readTilt();
    void detectFlip();
    void carryOutCrash();
    void probeGround();
};

// The conventional "freeze rotation" switch: sets or clears all three rotation locks.
void setFreezeRotation(engine::Rigidbody& body, bool freeze);

class Motorcycle_Controller
    : public engine::Cloneable<Motorcycle_Controller,
                               MotorcycleControllerBase<Motorcycle_Controller, engine::HingeJoint>> {};

class Motorcycle_Controller2
    : public engine::Cloneable<Motorcycle_Controller2,
                               MotorcycleControllerBase<Motorcycle_Controller2, engine::CharacterJoint>> {};
