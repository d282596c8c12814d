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

#include <glm/glm.hpp>

template <class Self, class LimbJoint> class MotorcycleControllerBase : public engine::Component {
public:
    // Class-wide riding state shared with the body trigger, the level manager and checkpoints.
    static inline bool crash = false;
    static inline bool crashed = false;
    static inline bool isControllable = true;
    static inline int score = 0;
    static inline engine::Ref<Self> Instance;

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
    bool oneWheeling = false; // only the rear wheel touches the ground
    engine::Ref<engine::AudioSource> audioSource;
    float pitch = 0.0f;
    bool flip = false;
    bool accelerate = false, brake = false, left = false, right = false, leftORright = false, jump = false;
    bool flipDone = false;
    float jumpDuration = 2.0f;

    // Build indices the controller tells apart: the menu (its garage shows a live bike) and
    // the level scene.
    static constexpr int kMenuScene = 1;
    static constexpr int kLevelScene = 2;
    // Fixed riding constants.
    static constexpr float kAirLeanBack = 33.0f;
    static constexpr float kAirLeanForward = -50.0f;
    static constexpr float kGroundLean = 0.68f;
    static constexpr float kJumpImpulse = 7.0f;
    static constexpr float kProbeLength = 0.4f;
    // A jump is the impulse given in each physics step of a short push-off while the rear
    // wheel still finds the ground, so one press lifts both wheels off flat ground.
    static constexpr int kJumpPushSteps = 6;
    // The jump timer: full means ready; a jump drains it, and the next press jumps once it
    // has run out (and refilled).
    static constexpr float kJumpCooldown = 2.0f;
    // A flip counts once the frame, turning in the air, has passed upside down and come back
    // to within this many degrees of level.
    static constexpr float kUprightDegrees = 40.0f;
    // The tuning that the fixed lean figures were measured at (the fresh-save stats): the air
    // spin scales the air torques by the fourth root of its ratio to these (a fully upgraded
    // 30 turns 19 % faster and still lands its flip), the wheelie strength the ground
    // lean-back by the square root (70 leans 53 % harder).
    static constexpr float kBaseInAirRotation = 15.0f;
    static constexpr float kBaseWheelieStrength = 30.0f;
    float airSpinFactor() const;
    float wheelieFactor() const;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

private:
    void readAxes();
    void readTilt();
    void detectFlip();
    void countAirTurn(float dt);
    void carryOutCrash();
    void probeGround();
    void readRestartInputs();

    bool fireHeld_ = false;    // "Fire1" was held last frame: one jump per press
    bool jumpPressed_ = false; // a press waiting for the next physics step
    int pushSteps_ = 0;        // physics steps of push-off left
    float airTurn_ = 0.0f;     // degrees turned in the air (nose up positive)
    float lastPitch_ = 0.0f;
    bool pitchKnown_ = false;
    int flipsPending_ = 0; // whole flips counted in physics steps, pulsed one per frame
};

// The conventional "freeze rotation" switch: sets or clears all three rotation locks.
void setFreezeRotation(engine::Rigidbody& body, bool freeze);

class Motorcycle_Controller
    : public engine::Cloneable<Motorcycle_Controller,
                               MotorcycleControllerBase<Motorcycle_Controller, engine::HingeJoint>> {};

class Motorcycle_Controller2
    : public engine::Cloneable<Motorcycle_Controller2,
                               MotorcycleControllerBase<Motorcycle_Controller2, engine::CharacterJoint>> {};
