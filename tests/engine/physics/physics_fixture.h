/*
 * Gives the physics tests a headless engine, helpers that create boxes, spheres and a floor in it,
 * and a component that records contacts. GoogleTest builds a new fixture object for each test, so
 * each starts with its own engine and an empty world. A test places its objects first, then calls
 * run() to advance time.
 */
#pragma once
// Small scenes for the physics tests: an engine whose every frame is one physics step.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Counts every contact event its object receives.
class Recorder : public Cloneable<Recorder> {
public:
    int collisionEnter = 0, collisionExit = 0, triggerEnter = 0, triggerExit = 0;
    // Names from collisions and from triggers share this list, in the order the enter events
    // arrive.
    std::vector<std::string> others;
    std::vector<Collision> collisions;
    void onCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        others.push_back(c.gameObject->name);
        collisions.push_back(c);
    }
    void onCollisionExit(const Collision&) override { ++collisionExit; }
    void onTriggerEnter(Collider& c) override {
        ++triggerEnter;
        others.push_back(c.gameObject().name);
    }
    void onTriggerExit(Collider&) override { ++triggerExit; }
};

class PhysicsTest : public ::testing::Test {
public:
    static constexpr double kStep = 0.02;
    Engine engine{std::make_unique<HeadlessBackend>(kStep)};

    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, since a quotient just under a whole number would
        // otherwise lose one: run(0.1) is 5 frames and run(2.0) is 100.
        const int frames = int(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.frame();
    }

    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool dynamic, float mass = 1.0f) {
        GameObject& go = createObject(name);
        go.transform().setPosition(pos);
        go.addComponent<BoxCollider>().setSize(size);
        // Without a Rigidbody the box is a static collider, and mass goes unused.
        if (dynamic) go.addComponent<Rigidbody>().setMass(mass);
        return go;
    }

    GameObject& sphere(const std::string& name, glm::vec3 pos, float radius, bool dynamic,
                       float mass = 1.0f) {
        GameObject& go = createObject(name);
        go.transform().setPosition(pos);
        go.addComponent<SphereCollider>().setRadius(radius);
        if (dynamic) go.addComponent<Rigidbody>().setMass(mass);
        return go;
    }

    // A wide static floor whose top is at y = top.
    GameObject& ground(float top = 0.0f, float thickness = 1.0f, float width = 40.0f) {
        // The box is placed by its centre, half a thickness below the top: top 0 and thickness 1
        // give y = -0.5.
        GameObject& g = box("Ground", {0, top - thickness * 0.5f, 0}, {width, thickness, width}, false);
        g.tag = "Ground";
        return g;
    }
};

} // namespace physics_test
