// The limbs of a ragdoll held by its bones share one broadphase entry; ray casts test them in
// closed form, and overlaps, triggers and layers still see each limb as itself. Two small
// zombies stand in a row before a wall: A at z = 5, B at z = 8 and 0.3 m to the right, so that
// some rays pass beside or between A's limbs onto B's.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {

class LimbTriggerLog : public Component {
    GS_COMPONENT(LimbTriggerLog, gs::Component)
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->gameObject()->name()); }
};
GS_REGISTER_COMPONENT(LimbTriggerLog)
void LimbTriggerLog::Reflect(TypeBuilder<LimbTriggerLog>&) {}

namespace {

constexpr int kZombieLayer = 8;
constexpr int kWallLayer = 9;

// Hips: a box 0.4 x 0.3 x 0.2 about (0, 1, 0). Head: a ball of 0.12 about (0, 1.6, 0). Left arm:
// a capsule along X of radius 0.05 whose core runs from x = -0.75 to -0.25 at y = 1.3.
GameObject* makeZombie(const std::string& name, const glm::vec3& at) {
    GameObject* root = GameObject::Create(name);
    root->transform()->position(at);
    root->tag("Zombie");
    auto bone = [](const char* n, Transform* parent, const glm::vec3& local) {
        GameObject* g = GameObject::Create(n);
        g->transform()->SetParent(parent, false);
        g->transform()->localPosition(local);
        return g->transform();
    };
    Transform* hips = bone("Hips", root->transform(), {0, 1.0f, 0});
    bone("Head", hips, {0, 0.6f, 0});
    bone("LeftArm", hips, {-0.2f, 0.3f, 0});
    std::vector<RagdollBone> setup(3);
    setup[0].bone = "Hips";
    setup[0].shape = ColliderGeometry::Kind::Box;
    setup[0].size = {0.4f, 0.3f, 0.2f};
    setup[0].tag = "Zombie";
    setup[1].bone = "Hips/Head";
    setup[1].parent = "Hips";
    setup[1].shape = ColliderGeometry::Kind::Sphere;
    setup[1].radius = 0.12f;
    setup[1].tag = "Zombie_Head";
    setup[2].bone = "Hips/LeftArm";
    setup[2].parent = "Hips";
    setup[2].shape = ColliderGeometry::Kind::Capsule;
    setup[2].center = {-0.3f, 0, 0};
    setup[2].radius = 0.05f;
    setup[2].height = 0.6f;
    setup[2].axis = 0;
    setup[2].tag = "Zombie";
    Ragdoll::Build(root, setup);
    for (Transform* t : root->GetComponentsInChildren<Transform>()) t->gameObject()->layer(kZombieLayer);
    return root;
}

class LimbFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Physics::gravity({0, 0, 0});
        a = makeZombie("A", {0, 0, 5});
        b = makeZombie("B", {0.3f, 0, 8});
        box("Wall", {0, 2, 12}, {20, 4, 1}, kWallLayer);
        Physics::SyncTransforms();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

struct LimbRay {
    const char* name;
    glm::vec3 origin, direction;
    int mask;
    const char* zombie; // "A", "B", or nullptr for scenery
    const char* part;   // the bone hit, or the scenery's name; nullptr: no hit at all
    float distance;
    glm::vec3 normal;
};

TEST_F(LimbFixture, RaysMeetTheLimbsWhereTheirShapesAre) {
    const int all = Physics::DefaultRaycastLayers;
    const glm::vec3 ahead{0, 0, 1}, back{0, 0, -1};
    const LimbRay cases[] = {
        {"the hips, square on", {0, 1.0f, 0}, ahead, all, "A", "Hips", 4.9f, back},
        {"the head's middle", {0, 1.6f, 0}, ahead, all, "A", "Hips/Head", 4.88f, back},
        {"the arm's side", {-0.5f, 1.3f, 0}, ahead, all, "A", "Hips/LeftArm", 4.95f, back},
        // 2.5 cm off the end of the core: the rounded end, at 30 degrees from the ray
        {"the arm's rounded end", {-0.775f, 1.3f, 0}, ahead, all, "A", "Hips/LeftArm", 5.0f - 0.0433013f, {-0.5f, 0, -0.866025f}},
        // 3 mm clear of each shape, where Bullet's own cast reports a hit
        {"3 mm over the arm", {-0.5f, 1.353f, 0}, ahead, all, nullptr, "Wall", 11.5f, back},
        {"3 mm beside the head", {-0.123f, 1.6f, 0}, ahead, all, nullptr, "Wall", 11.5f, back},
        {"3 mm below the hips", {-0.15f, 0.847f, 0}, ahead, all, nullptr, "Wall", 11.5f, back},
        {"beside A's hips, B's", {0.203f, 1.0f, 0}, ahead, all, "B", "Hips", 7.9f, back},
        {"between A's limbs, B's arm", {-0.1f, 1.3f, 0}, ahead, all, "B", "Hips/LeftArm", 7.95f, back},
        {"down onto the head", {0, 3, 5}, {0, -1, 0}, all, "A", "Hips/Head", 1.28f, {0, 1, 0}},
        {"from inside the hips, out past B", {0, 1.0f, 5}, ahead, all, nullptr, "Wall", 6.5f, back},
        {"a mask without the zombies", {0, 1.0f, 0}, ahead, 1 << kWallLayer, nullptr, "Wall", 11.5f, back},
        {"only zombies, between them", {-0.15f, 0.847f, 0}, ahead, 1 << kZombieLayer, nullptr, nullptr, 0, {}},
    };
    for (const LimbRay& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, 100.0f, c.mask);
        ASSERT_EQ(got, c.part != nullptr);
        if (!got) continue;
        ASSERT_TRUE(hit.collider);
        const Transform* expected =
            c.zombie ? GameObject::Find(c.zombie)->transform()->Find(c.part) : GameObject::Find(c.part)->transform();
        EXPECT_EQ(hit.transform.get(), expected) << hit.gameObject()->name();
        if (c.zombie) {
            EXPECT_EQ(hit.rigidbody.get(), expected->gameObject()->GetComponent<Rigidbody>());
        }
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f);
    }
}

TEST_F(LimbFixture, RaycastAllListsEachLimbOfBothZombiesNearestFirst) {
    auto hits = Physics::RaycastAll({0.15f, 1.0f, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers);
    std::vector<std::string> seen;
    for (const RaycastHit& h : hits) seen.push_back(h.transform->root()->gameObject()->name() + " " + h.gameObject()->name());
    EXPECT_EQ(seen, (std::vector<std::string>{"A Hips", "B Hips", "Wall Wall"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 4.9f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 7.9f, 1e-4f);
}

TEST_F(LimbFixture, LimbsAreHitWherePosedAfterTheNextSync) {
    // Out of the group's broadphase box, and turned: the arm points up from the shoulder.
    Transform* arm = a->transform()->Find("Hips/LeftArm");
    arm->localRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    a->transform()->position({0, 0.5f, 5});
    Transform* hips = a->transform()->Find("Hips");
    const int zombies = 1 << kZombieLayer;
    RaycastHit hit;
    // Queries see the last synced poses...
    ASSERT_TRUE(Physics::Raycast({-0.6f, 1.3f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform.get(), arm);
    ASSERT_TRUE(Physics::Raycast({0, 0.9f, 0}, {0, 0, 1}, hit, 100.0f, zombies));
    EXPECT_EQ(hit.transform.get(), hips);
    Physics::SyncTransforms();
    // ...then the new ones: the arm's core runs up from y = 1.85 to 2.35 at x = -0.2.
    ASSERT_TRUE(Physics::Raycast({-0.6f, 1.3f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_FALSE(Physics::Raycast({0, 0.9f, 0}, {0, 0, 1}, hit, 100.0f, zombies));
    ASSERT_TRUE(Physics::Raycast({-0.2f, 2.1f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform.get(), arm);
    EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100.0f, zombies));
    EXPECT_EQ(hit.transform.get(), hips);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
}

TEST_F(LimbFixture, OverlapsSweepsAndTriggersNameTheLimb) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->transform()->root()->gameObject()->name() + " " + c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({-0.8f, 1.3f, 5}, 0.05f)), std::vector<std::string>{"A LeftArm"});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1.3f, 5}, 0.19f)), (std::vector<std::string>{"A Head", "A Hips"}));
    RaycastHit swept;
    ASSERT_TRUE(Physics::SphereCast({-0.5f, 1.42f, 0}, 0.1f, {0, 0, 1}, swept));
    EXPECT_EQ(swept.transform.get(), a->transform()->Find("Hips/LeftArm"));

    GameObject* zone = box("Zone", {0, 1.6f, 5}, {0.3f, 0.3f, 0.3f});
    zone->GetComponent<BoxCollider>()->isTrigger(true);
    auto* log = zone->AddComponent<LimbTriggerLog>();
    run(0.02f);
    EXPECT_EQ(log->events, std::vector<std::string>{"enter Head"});
    a->transform()->position({3, 0, 5});
    run(0.02f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Head", "exit Head"}));
}

TEST_F(LimbFixture, ALimbOnItsOwnLayerOrFallenLimpAnswersAsItself) {
    btCollisionWorld* world = PhysicsWorld::get().world();
    // The floor of the fixture is not here: the wall and one entry for each zombie.
    EXPECT_EQ(world->getNumCollisionObjects(), 3);

    GameObject* arm = a->transform()->Find("Hips/LeftArm")->gameObject();
    arm->layer(kWallLayer);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-0.4f, 1.3f, 0}, {0, 0, 1}, hit, 100.0f, 1 << kZombieLayer));
    EXPECT_EQ(hit.transform.get(), b->transform()->Find("Hips/LeftArm")); // behind A's
    ASSERT_TRUE(Physics::Raycast({-0.4f, 1.3f, 0}, {0, 0, 1}, hit, 100.0f, 1 << kWallLayer));
    EXPECT_EQ(hit.gameObject(), arm);
    EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
    arm->layer(kZombieLayer);

    // Limp, A's limbs are bodies of their own, hit where they fell by Bullet's cast.
    a->GetComponent<Ragdoll>()->EnableRagdoll();
    Physics::SyncTransforms();
    EXPECT_EQ(world->getNumCollisionObjects(), 2 + 3);
    ASSERT_TRUE(Physics::Raycast({0, 1.0f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform.get(), a->transform()->Find("Hips"));
    EXPECT_NEAR(hit.distance, 4.9f, 0.02f);
    a->GetComponent<Ragdoll>()->DisableRagdoll();
    Physics::SyncTransforms();
    EXPECT_EQ(world->getNumCollisionObjects(), 3);
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform.get(), a->transform()->Find("Hips/Head"));
    EXPECT_NEAR(hit.distance, 4.88f, 1e-4f);
}

TEST_F(LimbFixture, ABallRestingOnAZombieFallsThroughOnceTheirLayersIgnoreEachOther) {
    Physics::gravity({0, -9.81f, 0});
    GameObject* ball = PhysicsFixture::ball("Ball", {0, 2.5f, 5}, 0.05f);
    run(0.7f);
    EXPECT_GT(ball->transform()->position().y, 1.0f); // stopped by the head (or the hips below it)
    // The ball's pair with the zombie formed before the change.
    Physics::IgnoreLayerCollision(0, kZombieLayer);
    run(0.7f);
    EXPECT_LT(ball->transform()->position().y, 0.5f);
}

TEST_F(LimbFixture, ABallOnRisingHipsRisesWithThem) {
    Physics::gravity({0, -9.81f, 0});
    // On the hips' top, clear of the head. A group is one Bullet body: the solver must see it
    // move as the hips do, or it pushes the ball only by their overlap and the ball drops off.
    GameObject* ball = PhysicsFixture::ball("Ball", {0.17f, 1.175f, 5}, 0.025f);
    run(0.5f);
    const float dt = World::get().fixedDeltaTime();
    glm::vec3 at = a->transform()->position();
    for (int i = 0; i < 25; ++i) {
        at.y += 1.0f * dt; // 1 m/s up
        a->transform()->position(at);
        run(dt);
    }
    const float hipsTop = at.y + 1.15f;
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, 1.0f, 0.1f);
    EXPECT_NEAR(ball->transform()->position().y - 0.025f, hipsTop, 1.0f * dt + 0.005f); // a step's rise
}

} // namespace
} // namespace gs::test
