/*
 * Exercises what can hurt characters or move scenery: blows to civilians, doors, rocket triggers
 * and explosions. The first cases call the game code directly, while the later ones place real
 * colliders, step the world and let the physics report contacts. DamageProbe stands in for
 * anything that receives a "Damage" message, and zombieBody makes the tagged bodies that walk into
 * triggers. Bodies start outside a trigger, get a few frames there and are then moved in, so that
 * an entry takes place.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/zombies/explosionForce.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "tests/game/zombies/PlayFixture.h"

namespace {

class HazardsTest : public PlayFixture {};

TEST_F(HazardsTest, CivilianDiesAtTheThirteenthBlowAndFailsTheLevelOnce) {
    auto* aObj = gs::GameObject::Create("CivilianA");
    auto* aAnim = aObj->AddComponent<gs::Animator>();
    aAnim->runtimeAnimatorController(zombieController());
    auto* a = aObj->AddComponent<CharBehavior>();
    auto* bar = gs::GameObject::Create("HealthBar")->AddComponent<gs::Image>();
    a->im_HealthBar = bar;
    auto* bObj = gs::GameObject::Create("CivilianB");
    auto* bAnim = bObj->AddComponent<gs::Animator>();
    bAnim->runtimeAnimatorController(zombieController());
    auto* b = bObj->AddComponent<CharBehavior>();
    frames(1);
    // Log lines outlive a single test, so the case compares against the count taken here.
    auto logged = gs::Log::countContaining("---- LF :: You have failed to Save Others ");

    // Twelve blows of 8 take 96 from a health of 100, leaving 4 and a bar filled to 0.04.
    for (int i = 0; i < 12; ++i) a->ApplyDamagetoOthers(8);
    EXPECT_FLOAT_EQ(a->_fCurrentHealth, 4);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.04f);
    EXPECT_EQ(gm->m_GameState, GameManager::e_GameState::GamePlay);
    EXPECT_EQ(aAnim->GetInteger("AnimCount"), 0);

    // The thirteenth blow exceeds the 4 left, and health stops at 0 instead of going to -4.
    a->ApplyDamagetoOthers(8);
    EXPECT_FLOAT_EQ(a->_fCurrentHealth, 0);
    EXPECT_EQ(aAnim->GetInteger("AnimCount"), 2);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_EQ(gm->m_GameState, GameManager::e_GameState::LF);
    EXPECT_TRUE(hud->IsInvoking("Call_LF"));
    EXPECT_EQ(gs::Log::countContaining("---- LF :: You have failed to Save Others "), logged + 1);

    // A second civilian dying in the same level plays its death but schedules nothing more.
    hud->CancelInvoke("Call_LF");
    // The pending Call_LF was cancelled just before, so finding it scheduled after this loop would
    // mean the second death had set it again.
    for (int i = 0; i < 13; ++i) b->ApplyDamagetoOthers(8);
    EXPECT_EQ(bAnim->GetInteger("AnimCount"), 2);
    EXPECT_FALSE(hud->IsInvoking("Call_LF"));
    EXPECT_EQ(gs::Log::countContaining("---- LF :: You have failed to Save Others "), logged + 1);
}

TEST_F(HazardsTest, ExplosionNeverPlaysTheFirstClip) {
    // Index 0 is left out, so two clips always give 1 and a single clip leaves nothing to pick,
    // reported as -1.
    EXPECT_EQ(explosionForce::PickClipIndex(2), 1);
    EXPECT_EQ(explosionForce::PickClipIndex(1), -1);
    std::map<int, int> seen;
    // With four clips the valid picks are 1 to 3; 200 draws make it practically certain that both
    // ends turn up.
    for (int i = 0; i < 200; ++i) seen[explosionForce::PickClipIndex(4)]++;
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_EQ(seen.count(4), 0u);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Doors, rocket triggers and explosions on real colliders.

#include "game/zombies/DoorsOpen.h"
#include "game/zombies/RPGCollision.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// Counts the "Damage" messages its object receives.
class DamageProbe : public gs::Behaviour {
    // Keeps the sum and the number of calls, so one hit of 150 can be told from several smaller
    // ones.
    GS_COMPONENT(DamageProbe, gs::Behaviour)
public:
    float received = 0;
    int calls = 0;
    void Damage(float v) {
        received += v;
        ++calls;
    }
};
// Registration and the reflected method name let the "Damage" message find this method; without
// them the probe would stay at zero.
GS_REGISTER_COMPONENT(DamageProbe)
void DamageProbe::Reflect(gs::TypeBuilder<DamageProbe>& t) { t.method("Damage", &DamageProbe::Damage); }

namespace {

// A kinematic body tagged like a zombie limb, the way the zombie templates carry them.
gs::GameObject* zombieBody(const char* name, glm::vec3 pos, const char* tag = "Zombie") {
    auto* g = gs::GameObject::Create(name);
    g->tag(tag);
    g->transform()->position(pos);
    g->AddComponent<gs::SphereCollider>();
    // Kinematic, so the body stays where a test puts it and is not moved by gravity or contacts.
    g->AddComponent<gs::Rigidbody>()->isKinematic(true);
    return g;
}

TEST_F(HazardsTest, DoorBurstsOpenOnceWhenZombiesWalkIn) {
    auto* doorObj = gs::GameObject::Create("Door");
    auto* trigger = doorObj->AddComponent<gs::BoxCollider>();
    // Reaches one unit from the origin along each axis, so the bodies waiting at z -5 and -6 and
    // the panels at z 3 are outside it.
    trigger->size({2, 2, 2});
    trigger->isTrigger(true);
    std::vector<gs::Rigidbody*> panels;
    auto* door = doorObj->AddComponent<DoorsOpen>();
    for (float x : {-0.5f, 0.5f}) {
        auto* p = gs::GameObject::Create("Panel");
        p->transform()->position({x, 0, 3});
        p->AddComponent<gs::BoxCollider>()->size({0.9f, 2, 0.1f});
        auto* rb = p->AddComponent<gs::Rigidbody>();
        rb->isKinematic(true);
        rb->useGravity(false);
        // The panels are separate objects, so the door is given them by hand before its first
        // frame.
        door->_rb.emplace_back(rb);
        panels.push_back(rb);
    }
    // Something that is no zombie walks in first: nothing happens.
    auto* crate = zombieBody("Crate", {0, 0, -5}, "Untagged");
    frames(2);
    crate->transform()->position({0, 0, 0});
    frames(3);
    EXPECT_FALSE(door->_isOpened);
    EXPECT_TRUE(panels[0]->isKinematic());

    auto* first = zombieBody("Z1", {0, 0, -5});
    auto* second = zombieBody("Z2", {0, 0, -6});
    frames(2);
    first->transform()->position({0, 0, 0.2f});
    frames(3);
    EXPECT_TRUE(door->_isOpened);
    // Opening hands the panels over to the physics: they stop being kinematic and start to fall.
    for (auto* rb : panels) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
    }
    // Put the parts back: a second zombie walking in must not blast them again.
    for (auto* rb : panels) {
        rb->isKinematic(true);
        rb->useGravity(false);
    }
    // The first zombie is still inside; this is a fresh entry by another body, which _isOpened
    // must make harmless.
    second->transform()->position({0.3f, 0, -0.2f});
    frames(3);
    for (auto* rb : panels) {
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
    }
}

TEST_F(HazardsTest, RocketTriggerKillsTheZombieItTouches) {
    ZombieBehavior* z = makeZombie({0, 0, 0});
    // The rocket meets only this limb's collider, so the hit has to find its way from the limb to
    // the ZombieBehavior on the parent.
    auto* limb = zombieBody("Spine", {0, 1, 0}, "Zombie_Head");
    limb->transform()->SetParent(z->transform());
    frames(1);
    auto logged = gs::Log::countContaining("----- Col Working");

    auto* rocket = gs::GameObject::Create("RocketTrigger");
    rocket->transform()->position({0, 1, 8});
    rocket->AddComponent<gs::SphereCollider>()->isTrigger(true);
    rocket->AddComponent<RPGCollision>();
    frames(2);
    rocket->transform()->position({0, 1, 0.1f});
    frames(3);
    // A lower bound, because more than one contact may be logged for the same touch.
    EXPECT_GE(gs::Log::countContaining("----- Col Working"), logged + 1);
    EXPECT_FLOAT_EQ(z->mf_Currenthealth, 0);
    EXPECT_EQ(z->m_Animstate, ZombieBehavior::e_AnimState::Died);
    // The kill is counted once for the level, even if the touch was reported more than once.
    EXPECT_EQ(level->mi_DoneCount, 1);
}

TEST_F(HazardsTest, ExplosionPushesAndDamagesOnlyWhatLiesWithinItsRadius) {
    auto makeTarget = [](const char* name, glm::vec3 pos) {
        auto* g = gs::GameObject::Create(name);
        g->transform()->position(pos);
        g->AddComponent<gs::SphereCollider>()->radius(0.5f);
        auto* rb = g->AddComponent<gs::Rigidbody>();
        // Without gravity, a change of velocity can come only from the blast.
        rb->useGravity(false);
        return std::pair{g->AddComponent<DamageProbe>(), rb};
    };
    // Its centre is 2 away and its surface 1.5, well inside the blast.
    auto [nearProbe, nearBody] = makeTarget("Near", {2, 0, 0});
    auto [farProbe, farBody] = makeTarget("Far", {6, 0, 0}); // its surface lies 5.5 away
    // A receiver on a parent hears the blast through its child's collider.
    auto* parent = gs::GameObject::Create("Parent");
    auto* parentProbe = parent->AddComponent<DamageProbe>();
    auto* child = gs::GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    // The parent has no collider of its own, so damage can reach its probe only by way of this
    // box.
    child->transform()->position({0, 0, -3});
    child->AddComponent<gs::BoxCollider>();
    frames(1);

    auto* fx = gs::GameObject::Create("Explosion");
    // Kept inactive while the fields are filled, so that the start-up triggered by SetActive(true)
    // sees the rotation and the sounds.
    fx->SetActive(false);
    auto* blast = fx->AddComponent<explosionForce>();
    blast->myrotation = {0, 90, 0};
    blast->explodeSounds = {"quiet_pop", "blast"};
    fx->SetActive(true);
    gs::Ref<gs::GameObject> fxRef = fx;

    // No frame has run since activation, so the damage was dealt during SetActive itself.
    EXPECT_FLOAT_EQ(nearProbe->received, 150);
    EXPECT_EQ(nearProbe->calls, 1);
    EXPECT_EQ(farProbe->calls, 0);
    EXPECT_FLOAT_EQ(parentProbe->received, 150);
    EXPECT_NEAR(fx->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(blast->playedClip(), 1); // of two clips, always the second
    EXPECT_GE(blast->playedPitch(), 0.9f);
    EXPECT_LE(blast->playedPitch(), 1.0f);
    // The push shows up in the velocity only after the physics has stepped.
    frames(3);
    EXPECT_GT(nearBody->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(farBody->velocity().x, 0.0f);

    // With the three frames above this makes 4.95 s, and the next wait 5.15 s, so the two checks
    // bracket a lifetime of five seconds.
    seconds(4.9);
    EXPECT_TRUE(fxRef);
    seconds(0.2);
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    EXPECT_FALSE(fxRef);
}

} // namespace
