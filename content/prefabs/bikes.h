#pragma once
// The three bike templates "Moto1", "Moto2" and "Moto3": frame, forks and wheels on the
// "Motorcycle" layer, the rider on "Ragdoll", a body trigger around the rider's torso and
// head, dirt at the rear wheel, an engine sound on the frame and a close camera. Built once
// per engine in its template scene.
#include "engine/core/engine.h"

namespace prefab {

constexpr int kBikeCount = 3;
// "Moto1", "Moto2", "Moto3"; index outside the range reads as the first bike.
const char* bikeName(int index);
engine::GameObject& bikeTemplate(int index);
// The same bike with the ball-jointed rider and the second controller class.
engine::GameObject& bikeTemplate2(int index);

// Fresh-save tuning that the templates carry until the garage writes its own.
constexpr float kFreshSpeed = 30.0f;
constexpr float kFreshAcceleration = 1.0f;
// Price of each stat's first upgrade in the garage.
constexpr int kFirstUpgradePrice = 500;

// Bike-local layout shared by the rider and the autopilot's checks.
constexpr float kWheelRadius = 0.35f;
constexpr float kHalfWheelbase = 0.65f;

} // namespace prefab
