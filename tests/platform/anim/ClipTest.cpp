// Clips from data and code, sampling, and the skinning matrices handed to renderers.

#include "platform/anim/Skeleton.h"
#include "platform/core/Mathf.h"
#include "tests/platform/anim/AnimFixture.h"

namespace gs::test {
namespace {

using ClipFixture = AnimFixture;

TEST_F(ClipFixture, ClipsFromJsonSampleBetweenKeys) {
    std::string err;
    auto c = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "loop": true,
        "curves": [{"path": "Arm", "position": [[0, 0, 0, 0], [2, 0, 4, 0]],
                    "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]], "scale": [[1, 2, 2, 2]]}],
        "events": [{"time": 1.0, "function": "DamagetoPlayer"}]})"),
                                     "walk", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->name(), "walk");
    EXPECT_FLOAT_EQ(c->length(), 2.0f);
    EXPECT_TRUE(c->loop());
    ASSERT_EQ(c->curves().size(), 1u);
    const auto& curve = c->curves()[0];
    EXPECT_NEAR(AnimationClip::Sample(curve.position, 0.5f).y, 1.0f, 1e-5f);
    EXPECT_NEAR(AnimationClip::Sample(curve.position, 5.0f).y, 4.0f, 1e-5f); // held after the end
    EXPECT_NEAR(Quaternion::ToEuler(AnimationClip::Sample(curve.rotation, 1.0f)).y, 45.0f, 1e-3f);
    EXPECT_EQ(AnimationClip::Sample(curve.scale, 0.0f), glm::vec3(2.0f));
    ASSERT_EQ(c->events().size(), 1u);
    EXPECT_EQ(c->events()[0].functionName, "DamagetoPlayer");

    const char* bad[] = {R"({"curves": [{"path": "Arm", "position": [[0, 1]]}]})", R"({"events": [{"function": "X"}]})",
                         R"({"loop": "yes"})"};
    for (const char* text : bad) EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(text), "bad", &err)) << text;
}

// The worked-out arcs give exactly what a plain slerp between the keys gives (replays and the
// shots that land depend on the pose to the bit): keys on either side of the sphere, keys so
// close that they mix linearly, times on and between keys, and a key added after sampling.
TEST_F(ClipFixture, RotationArcsSampleExactlyAsThePlainSlerp) {
    AnimationClip c("turns");
    const glm::quat turns[] = {Quaternion::Euler({0, 0, 0}), Quaternion::Euler({0, 170, 0}), -Quaternion::Euler({0, 200, 30}),
                               Quaternion::Euler({0.001f, 200, 30}), Quaternion::Euler({-80, 10, 5})};
    for (int k = 0; k < 5; ++k) c.AddRotationKey("Arm", 0.3f * float(k), turns[k]);
    const BoneCurve& curve = c.curves().front();
    auto agree = [&](const char* when) {
        for (int i = -2; i <= 130; ++i) {
            float t = float(i) * 0.01f;
            glm::quat want = AnimationClip::Sample(curve.rotation, t), got = AnimationClip::SampleRotation(curve, t);
            ASSERT_TRUE(want.x == got.x && want.y == got.y && want.z == got.z && want.w == got.w) << when << " at " << t;
        }
    };
    agree("first sampling");
    c.AddRotationKey("Arm", 0.45f, Quaternion::Euler({45, 45, 0}));
    agree("after a key was added");
}

TEST_F(ClipFixture, ClipsByNameFromTheLibraryOrLoggedOnce) {
    auto c = std::make_shared<AnimationClip>("zombie_walk2");
    c->AddPositionKey("", 1.0f, {0, 0, 1});
    AnimationClip::Register(c);
    EXPECT_EQ(AnimationClip::Find("zombie_walk2"), c);
    ClipPtr field;
    std::string err;
    ASSERT_TRUE(Codec<ClipPtr>::load(field, nlohmann::json("zombie_walk2"), {}, err));
    EXPECT_EQ(field, c);
    ASSERT_TRUE(Codec<ClipPtr>::load(field, nlohmann::json("nope"), {}, err));
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(AnimationClip::Find("nope"), nullptr);
    EXPECT_EQ(Log::countContaining("no clip named 'nope'"), 1u);
}

TEST_F(ClipFixture, SkinningMatricesFollowTheBonesFromTheBindPose) {
    GameObject* model = GameObject::Create("Model");
    model->transform()->position({0, 0, 5});
    Skeleton* s = Skeleton::Build(model, {{"Hips", "", {0, 1, 0}, {0, 0, 0}}, {"Arm", "Hips", {0.5f, 0.5f, 0}, {0, 0, 0}}});
    ASSERT_EQ(s->bones().size(), 2u);
    EXPECT_EQ(s->BoneIndex("Arm"), 1);
    auto bind = s->skinningMatrices(model->transform());
    for (const auto& m : bind) EXPECT_EQ(m, glm::mat4(1.0f)); // the bind pose changes nothing
    // A vertex at the arm's tip, in the model's space, follows the arm when it turns.
    glm::vec4 tip(1.0f, 1.5f, 0.0f, 1.0f);
    s->FindBone("Arm")->localRotation(Quaternion::Euler({0, 0, 90}));
    glm::vec3 moved = glm::vec3(s->skinningMatrices(model->transform())[1] * tip);
    EXPECT_NEAR(glm::length(moved - glm::vec3(0.5f, 2.0f, 0.0f)), 0.0f, 1e-4f);
    glm::vec3 world = glm::vec3(s->skinningMatrices()[1] * tip);
    EXPECT_NEAR(glm::length(world - glm::vec3(0.5f, 2.0f, 5.0f)), 0.0f, 1e-4f);
}

} // namespace
} // namespace gs::test
