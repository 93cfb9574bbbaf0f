// Clips and animators named in scene data come from content files; the attack clip's event
// calls its method on time.

#include "platform/anim/Animator.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneManager.h"
#include "tests/platform/anim/AnimFixture.h"

namespace gs::test {
namespace {

// Points the content directory at the test data, loads a scene from it and drives the animator
// found there, so the scene, controller and clip are all read from content files. The directory is
// global to the process, so TearDown puts the old one back for later tests.
class DataFixture : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        saved = Paths::contentDir();
        Paths::setContentDir(std::string(GS_TEST_DATA_DIR) + "/anim");
    }
    void TearDown() override {
        Paths::setContentDir(saved);
        AnimFixture::TearDown();
    }
    std::filesystem::path saved;
};

TEST_F(DataFixture, AnAnimatorFromSceneDataStrikesOnTime) {
    World::get().reset();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("horde", &error)) << error;
    GameObject* z = GameObject::Find("Zombie");
    ASSERT_NE(z, nullptr);
    Animator* a = z->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->runtimeAnimatorController());
    auto* blows = z->GetComponent<BlowListener>();
    ASSERT_NE(blows, nullptr);
    a->SetInteger("AnimCount", 13);
    frames(int(2.0f / kDt));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("attack1"));
    // About 2 s of a looping one-second clip with its event at the middle: blows at 0.5 and 1.5,
    // each allowed one frame of lateness.
    ASSERT_EQ(blows->blows.size(), 2u);
    EXPECT_NEAR(blows->blows[0], 0.5, kDt + 1e-3);
    EXPECT_NEAR(blows->blows[1], 1.5, kDt + 1e-3);
}

} // namespace
} // namespace gs::test
