/*
 * Gives each case an empty world with reset settings and empties it again afterwards. Cases place
 * scenery with box, which adds no Rigidbody, or bodies with ball, then advance time with run. A
 * subclass's SetUp must call this one before building, or the reset would wipe its objects.
 */
#pragma once
// A clean world for each case and small builders for scenery and bodies.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gs::test {

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        Physics::ResetSettings();
    }
    void TearDown() override { World::get().reset(); }

    // Frames of exactly one fixed step.
    static void run(float seconds) {
        // Adding a half rounds to the nearest step, so float error can't lose one; under half a
        // step runs nothing.
        int frames = int(seconds / World::get().fixedDeltaTime() + 0.5f);
        for (int i = 0; i < frames; ++i) World::get().step(World::get().fixedDeltaTime());
    }

    // Position is the centre and size the full extent.
    static GameObject* box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, int layer = 0,
                           const std::string& tag = "Untagged") {
        GameObject* g = GameObject::Create(name);
        g->transform()->position(pos);
        g->layer(layer);
        g->tag(tag);
        g->AddComponent<BoxCollider>()->size(size);
        return g;
    }

    static GameObject* ball(const std::string& name, const glm::vec3& pos, float radius, float mass = 1.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->position(pos);
        g->AddComponent<SphereCollider>()->radius(radius);
        g->AddComponent<Rigidbody>()->mass(mass);
        return g;
    }
};

} // namespace gs::test
