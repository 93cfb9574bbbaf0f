// A small humanoid ragdoll: held by its kinematic bones until switched on, then it falls onto
// the floor, its joints keep the limbs attached, and it comes to rest.

#include <map>

#include "platform/physics/Ragdoll.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {
namespace {

// Builds the bone hierarchy first, then a ragdoll from a matching list of bodies. The rest
// positions and local offsets noted on the way are what the cases compare against.
class RagdollFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        root = GameObject::Create("Zombie");
        // High enough to hang clear of the floor: the lower legs start at 0.6 and their capsules
        // end near 0.155.
        root->transform()->position({0, 1.1f, 0});
        bone("Hips", root->transform(), {0, 0, 0});
        // Parents are looked up by path as each bone is made, so a bone has to come after its
        // parent.
        bone("Spine", find("Hips"), {0, 0.25f, 0});
        bone("Head", find("Hips/Spine"), {0, 0.35f, 0});
        bone("LeftUpLeg", find("Hips"), {-0.12f, -0.05f, 0});
        bone("LeftLeg", find("Hips/LeftUpLeg"), {0, -0.45f, 0});
        bone("RightUpLeg", find("Hips"), {0.12f, -0.05f, 0});
        bone("RightLeg", find("Hips/RightUpLeg"), {0, -0.45f, 0});
        bone("LeftArm", find("Hips/Spine"), {-0.2f, 0.25f, 0});
        bone("RightArm", find("Hips/Spine"), {0.2f, 0.25f, 0});

        using B = RagdollBone;
        // A capsule limb whose joint axis runs along its length: axis 1 gives y for spine and
        // legs, axis 0 gives x for the arms.
        auto limb = [](const char* path, const char* parent, glm::vec3 center, int axis, float length, float mass) {
            B b;
            b.bone = path;
            b.parent = parent;
            b.center = center;
            b.axis = axis;
            b.height = length;
            b.radius = 0.07f;
            b.mass = mass;
            b.jointAxis = axis == 1 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            b.swingAxis = glm::vec3(0, 0, 1);
            return b;
        };
        std::vector<B> setup;
        B hips;
        // No parent is set: the hips are the top of the joint tree.
        hips.bone = "Hips";
        hips.shape = ColliderGeometry::Kind::Box;
        hips.size = {0.35f, 0.2f, 0.2f};
        hips.mass = 10;
        setup.push_back(hips);
        B spine = limb("Hips/Spine", "Hips", {0, 0.15f, 0}, 1, 0.4f, 8);
        // Keeps the limb's parent, mass and joint axes but swaps the capsule for a box.
        spine.shape = ColliderGeometry::Kind::Box;
        spine.size = {0.35f, 0.3f, 0.2f};
        setup.push_back(spine);
        B head;
        head.bone = "Hips/Spine/Head";
        head.parent = "Hips/Spine";
        head.shape = ColliderGeometry::Kind::Sphere;
        head.center = {0, 0.1f, 0};
        head.radius = 0.11f;
        head.mass = 4;
        head.tag = "Zombie_Head";
        setup.push_back(head);
        setup.push_back(limb("Hips/LeftUpLeg", "Hips", {0, -0.22f, 0}, 1, 0.45f, 5));
        // The knee replaces the limb's lengthwise axis with a hinge about x, limited to -90 to 0
        // degrees so that it bends one way only.
        B knee = limb("Hips/LeftUpLeg/LeftLeg", "Hips/LeftUpLeg", {0, -0.22f, 0}, 1, 0.45f, 3);
        knee.joint = B::Joint::Hinge;
        knee.jointAxis = {1, 0, 0};
        knee.lowLimit = -90;
        knee.highLimit = 0;
        setup.push_back(knee);
        setup.push_back(limb("Hips/RightUpLeg", "Hips", {0, -0.22f, 0}, 1, 0.45f, 5));
        // The right knee differs only in its bone and parent paths.
        B rknee = knee;
        rknee.bone = "Hips/RightUpLeg/RightLeg";
        rknee.parent = "Hips/RightUpLeg";
        setup.push_back(rknee);
        setup.push_back(limb("Hips/Spine/LeftArm", "Hips/Spine", {-0.25f, 0, 0}, 0, 0.5f, 2));
        setup.push_back(limb("Hips/Spine/RightArm", "Hips/Spine", {0.25f, 0, 0}, 0, 0.5f, 2));
        ragdoll = Ragdoll::Build(root, setup);
        // Taken before any step, so later drift shows up against it.
        for (Transform* t : bones) rest[t] = t->position();
    }
    Transform* find(const char* path) { return root->transform()->Find(path); }
    void bone(const char* name, Transform* parent, glm::vec3 local) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        g->transform()->localPosition(local);
        bones.push_back(g->transform());
        offsets[g->transform()] = local;
    }
    GameObject* root = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<Transform*> bones;
    std::map<Transform*, glm::vec3> rest, offsets;
};

TEST_F(RagdollFixture, HeldUntilSwitchedOnThenFallsAndSettles) {
    ASSERT_NE(ragdoll, nullptr);
    // One body for each entry of the setup list, which covers all nine bones.
    EXPECT_EQ(ragdoll->bodies().size(), 9u);
    run(1.0f);
    // Compared exactly: while held, the bodies must not write even a tiny change back to the
    // bones.
    for (Transform* t : bones) EXPECT_EQ(t->position(), rest[t]) << t->gameObject()->name();

    ragdoll->EnableRagdoll();
    EXPECT_TRUE(ragdoll->ragdollEnabled());
    run(6.0f);
    // The hips start at 1.1, so they must end below 0.5.
    float hipsDrop = rest[find("Hips")].y - find("Hips")->position().y;
    EXPECT_GT(hipsDrop, 0.6f);
    for (Transform* t : bones) {
        SCOPED_TRACE(t->gameObject()->name());
        float y = t->position().y;
        EXPECT_GT(y, 0.0f);  // on the floor, not through it
        EXPECT_LT(y, 0.45f); // lying down
        // Joints keep each bone where its parent holds it.
        if (t->parent() != root->transform()) {
            // The offset noted at creation, put through the parent's present pose, is where the
            // joint should hold this bone. Joints give a little under load, hence 6 cm. The hips
            // are left out, as nothing holds them to the root.
            glm::vec3 held = t->parent()->TransformPoint(offsets[t]);
            EXPECT_LT(glm::length(held - t->position()), 0.06f);
        }
    }
    // At rest: asleep, or barely moving.
    for (Rigidbody* rb : ragdoll->bodies())
        EXPECT_TRUE(rb->IsSleeping() || glm::length(rb->velocity()) < 0.05f) << rb->gameObject()->name();
    // The limbs can still be shot: the head keeps its tag.
    bool head = false;
    // The probe sits at the centre of the head's sphere, 0.1 above its bone, and is much smaller
    // than its 0.11 radius. Other colliders may overlap it too, so the tag is searched for.
    for (Collider* c : Physics::OverlapSphere(find("Hips/Spine/Head")->TransformPoint({0, 0.1f, 0}), 0.02f))
        head = head || c->tag() == "Zombie_Head";
    EXPECT_TRUE(head);
}

TEST_F(RagdollFixture, SwitchedBackItFollowsTheBonesAgain) {
    ragdoll->EnableRagdoll();
    run(1.0f);
    ragdoll->DisableRagdoll();
    // Only the hips are moved; the head has to come along through the hierarchy.
    find("Hips")->position({5, 1.1f, 0});
    // Read after the move, so the check holds whatever pose the fall left the limbs in.
    glm::vec3 head = find("Hips/Spine/Head")->position();
    run(1.0f);
    // A body still under simulation would have fallen during that second.
    EXPECT_EQ(find("Hips/Spine/Head")->position(), head);
    // Kinematic again: the head collider is where the head bone holds it.
    bool found = false;
    // The bone staying put isn't enough: the collider must also have followed it to the new place.
    for (Collider* c : Physics::OverlapSphere(find("Hips/Spine/Head")->TransformPoint({0, 0.1f, 0}), 0.02f))
        found = found || c->tag() == "Zombie_Head";
    EXPECT_TRUE(found);
}

} // namespace
} // namespace gs::test
