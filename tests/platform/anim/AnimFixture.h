#pragma once
// A clean world, an empty clip library, and a small rig: a body with an arm bone, and a listener
// counting the calls that clip events make.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace gs::test {

class BlowListener : public Behaviour {
    GS_COMPONENT(BlowListener, gs::Behaviour)
public:
    std::vector<double> blows; // game time of each call
    std::vector<int> steps;
    void DamagetoPlayer() { blows.push_back(World::get().time()); }
    void Footstep(int foot) { steps.push_back(foot); }
};

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        AnimationClip::ClearLibrary();
        AnimatorController::ClearLibrary();
        Log::clearHistory();
        body = GameObject::Create("Zombie");
        arm = GameObject::Create("Arm")->transform();
        arm->SetParent(body->transform(), false);
        listener = body->AddComponent<BlowListener>();
    }
    void TearDown() override { World::get().reset(); }

    static constexpr float kDt = 1.0f / 30.0f;
    static void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) World::get().step(dt);
    }
    // The arm swings from 0 to `degrees` about X over the clip; the body slides `forward` in z.
    static std::shared_ptr<AnimationClip> swing(const std::string& name, float length, float degrees, bool loop,
                                                float forward = 0.0f) {
        auto c = std::make_shared<AnimationClip>(name);
        c->AddEulerKey("Arm", 0.0f, {0, 0, 0});
        c->AddEulerKey("Arm", length, {degrees, 0, 0});
        if (forward != 0.0f) {
            c->AddPositionKey("", 0.0f, {0, 0, 0});
            c->AddPositionKey("", length, {0, 0, forward});
        }
        c->loop(loop);
        return c;
    }
    float armAngle() const { return glm::degrees(glm::angle(arm->localRotation())); }

    GameObject* body = nullptr;
    Transform* arm = nullptr;
    BlowListener* listener = nullptr;
};

} // namespace gs::test
