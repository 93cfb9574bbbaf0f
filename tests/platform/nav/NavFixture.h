/*
 * Resets the global world, mesh, physics settings and log around each test, and offers helpers to
 * build a scene and run it. A test places its scenery, usually calls NavMesh::Build, adds agents
 * with destinations, then steps time with frames or runUntil.
 */
#pragma once
// A clean world and no mesh for each case; scenery from box colliders, agents on objects.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace gs::test {

class NavFixture : public ::testing::Test {
protected:
    // A derived fixture calls this before placing its scenery, which the reset would otherwise
    // wipe out. The cleared log lets tests expect exact line counts.
    void SetUp() override {
        World::get().reset();
        NavMesh::Clear();
        Physics::ResetSettings();
        Log::clearHistory();
    }
    void TearDown() override {
        World::get().reset();
        NavMesh::Clear();
    }

    static constexpr float kDt = 1.0f / 30.0f;
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().step(kDt);
    }
    // Steps until `done` holds or `seconds` passed; true when it held.
    template <class F>
    static bool runUntil(float seconds, F done) {
        // `done` is asked once after each step, so it can also gather data along the way; a time
        // shorter than one step returns false without asking it.
        for (int i = 0; i < int(seconds / kDt); ++i) {
            World::get().step(kDt);
            if (done()) return true;
        }
        return false;
    }

    static GameObject* block(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->position(center);
        g->AddComponent<BoxCollider>()->size(size);
        return g;
    }
    // A floor whose top is at y = top.
    static GameObject* floor(const std::string& name, const glm::vec3& topCenter, const glm::vec2& size) {
        // The box is 1 high, so its centre lies 0.5 below the top; size.y is the extent along z.
        return block(name, topCenter - glm::vec3(0, 0.5f, 0), {size.x, 1.0f, size.y});
    }
    static NavMeshAgent* agent(const std::string& name, const glm::vec3& pos, float speed = 3.5f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->position(pos);
        auto* a = g->AddComponent<NavMeshAgent>();
        a->speed(speed);
        return a;
    }
    static float flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

} // namespace gs::test
