/*
 * Puts a clip player on a generated zombie model. One test steps the world and checks that clip
 * time advances and a clip is current; the other checks that the model loads and builds, and
 * prints its clip data for reading by eye.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tools/art/ArtLibrary.h"
#include "tools/art/ClipPose.h"
#include "tools/art/GeneratedModel.h"

using namespace gs;
using namespace gs::art;

TEST(ClipPoseDebug, Advances) {
    World::get().reset();
    auto* g = GameObject::Create("Z");
    auto* gm = g->AddComponent<GeneratedModel>();
    gm->model = "Zombie_1";
    gm->physics = false;
    gm->Build();
    auto* cp = g->AddComponent<ClipPose>();
    cp->animCount = 5;
    for (int i = 0; i < 10; ++i) World::get().step(1.0f / 60.0f);
    // Ten steps make about 0.167 s, so the limit of 0.1 s leaves room for a start a few frames
    // late.
    EXPECT_GT(cp->time, 0.1f);
    ASSERT_NE(cp->current(), nullptr);
}
TEST(ClipPoseDebug, Direct) {
    World::get().reset();
    auto m = ArtLibrary::model("Zombie_1");
    ASSERT_TRUE(m);
    printf("clips %zu animcounts %zu default %s\n", m->clips.size(), m->animCount.size(), m->defaultClip.c_str());
    auto* g = GameObject::Create("Z");
    auto* gm = g->AddComponent<GeneratedModel>();
    gm->model = "Zombie_1";
    gm->physics = false;
    EXPECT_TRUE(gm->Build());
    printf("asset %p\n", (const void*)gm->asset());
    auto* cp = g->AddComponent<ClipPose>();
    cp->SetAnimCount(5);
    printf("current %p\n", (const void*)cp->current());
}
