// Generated art: the same description gives the same bytes, the budgets hold, every zombie has
// the skeleton, tags and clips the zombie logic relies on, and clips sample as written.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtTextures.h"
#include "platform/art/ClipData.h"
#include "platform/art/ClipPose.h"
#include "platform/art/GeneratedModel.h"
#include "platform/art/HumanoidBuilder.h"
#include "platform/art/HumanoidClips.h"
#include "platform/art/MeshBuilder.h"
#include "platform/art/ProcTexture.h"
#include "platform/art/PropBuilder.h"
#include "platform/art/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

using namespace gs;
using namespace gs::art;

// Stands in for the zombie logic's receiver of the attack clip's blow.
class BlowCounter : public Behaviour {
    GS_COMPONENT(BlowCounter, gs::Behaviour)
public:
    // Nothing resets this count, so a test that reads it twice sees a running total from the
    // moment the component was added.
    int blows = 0;
    void DamagetoPlayer() { ++blows; }
};
// The string that Reflect registers is the same one the attack clips carry as their event's
// function. Rename one without the other and the blow no longer reaches this counter.
GS_REGISTER_COMPONENT(BlowCounter)
void BlowCounter::Reflect(gs::TypeBuilder<BlowCounter>& t) { t.method("DamagetoPlayer", &BlowCounter::DamagetoPlayer); }

namespace {

// Gives "Zombie_1" up to "Zombie_11". The count 11 appears again in LooksDifferFromEachOther, so a
// new zombie look means changing both.
std::vector<std::string> zombies() {
    std::vector<std::string> v;
    for (int i = 1; i <= 11; ++i) v.push_back("Zombie_" + std::to_string(i));
    return v;
}

// Every byte a mesh hands to the GPU.
std::string meshBytes(const Mesh& m) {
    std::string s;
    // Copies the array's raw memory, element count times element size. For an empty array v[0] is
    // not evaluated, because sizeof looks at its type alone, so a mesh without colours or bone
    // weights simply adds nothing.
    auto add = [&](const auto& v) { s.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0])); };
    add(m.vertices());
    add(m.normals());
    add(m.uv());
    add(m.colors());
    add(m.boneWeights());
    add(m.bindposes());
    // Triangles are appended submesh by submesh, so moving a triangle from one material to another
    // can change the bytes even where the vertices stay the same.
    for (int i = 0; i < m.subMeshCount(); ++i) add(m.GetTriangles(i));
    return s;
}

// Joins the mesh bytes in node order and skips nodes without a mesh. Node names, transforms,
// materials and clips are left out, so equal strings speak for the geometry alone.
std::string modelBytes(const ModelAsset& a) {
    std::string s;
    for (auto& n : a.nodes)
        if (n.mesh) s += meshBytes(*n.mesh);
    return s;
}

// The World is one shared object, so it is reset on both sides of a test: objects of an earlier
// test cannot leak in, and none stay behind to hold models in use. Pointers from spawn() must not
// be used after a reset.
class ArtWorld : public ::testing::Test {
protected:
    void SetUp() override { World::get().reset(); }
    void TearDown() override { World::get().reset(); }

    // The model name and the physics flag are set before Build() is called, since that call makes
    // the instance from them. Tests about posing pass false for physics. A failed build is
    // reported with EXPECT, because the ASSERT macros return without a value and cannot be used in
    // a function that returns a pointer.
    GameObject* spawn(const std::string& model, bool physics = true) {
        auto* g = GameObject::Create(model);
        auto* gm = g->AddComponent<GeneratedModel>();
        gm->model = model;
        gm->physics = physics;
        EXPECT_TRUE(gm->Build()) << model;
        return g;
    }
};

// Searches depth first and returns the first match, so with duplicate names the one in the earlier
// branch wins. The object passed in is not compared itself, just what lies below it. Returns null
// when no descendant has the name.
GameObject* findChild(GameObject* g, const std::string& name) {
    for (Transform* c : g->transform()->children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (auto* r = findChild(c->gameObject(), name)) return r;
    }
    return nullptr;
}

} // namespace

TEST(ArtDeterminism, RebuildingADescriptionGivesTheSameBytes) {
    for (const std::string name : {"Zombie_3", "Brute", "Civilian_2", "Flyer", "Weapon_Minigun", "Door", "Kit_Outskirts"}) {
        auto first = ArtLibrary::model(name);
        ASSERT_TRUE(first) << name;
        // The bytes are taken before the library is cleared, and `first` stays alive past the
        // rebuild. That makes the pointer comparison below meaningful: the second model cannot be
        // placed at the address of the first, so different pointers prove that it was really built
        // again and not handed out from the cache.
        std::string a = modelBytes(*first);
        ArtLibrary::clear();
        auto second = ArtLibrary::model(name);
        ASSERT_TRUE(second) << name;
        EXPECT_NE(first.get(), second.get());
        // Two models without any mesh would also compare equal, so empty bytes count as a failure.
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, modelBytes(*second)) << name;
    }
}

TEST(ArtDeterminism, LooksDifferFromEachOther) {
    std::set<std::string> seen;
    // A set keeps one copy of equal strings, so two zombies with identical geometry would leave
    // fewer than eleven entries.
    for (auto& z : zombies()) seen.insert(modelBytes(*ArtLibrary::model(z)));
    EXPECT_EQ(seen.size(), 11u);
}

TEST(ArtBudgets, EveryModelStaysInItsBudget) {
    for (const std::string& n : ArtLibrary::names()) {
        auto m = ArtLibrary::model(n);
        ASSERT_TRUE(m) << n;
        if (m->kind == "humanoid" || m->kind == "generic" || m->kind == "civilian" || m->kind == "flyer") {
            EXPECT_LT(m->triangles(), 3000) << n;
            // one draw call per material: a single mesh whose submeshes are the materials
            int meshes = 0;
            for (auto& node : m->nodes) meshes += node.mesh ? 1 : 0;
            // Flyers share the triangle limit but may be made of several meshes, so the single
            // mesh rule is not applied to them.
            if (m->kind != "flyer") {
                EXPECT_EQ(meshes, 1) << n;
            }
        }
        if (m->kind == "kit") {
            EXPECT_LT(m->triangles(), 100000) << n;
        }
        for (auto& node : m->nodes)
            if (node.mesh) {
                // Submesh i is drawn with material i, so the two counts have to match on each node
                // that has a mesh.
                EXPECT_EQ(size_t(node.mesh->subMeshCount()), node.materials.size()) << n << "/" << node.name;
                // An index equal to the vertex count is already out of range. ASSERT ends the test
                // at the first bad index, where EXPECT could print thousands of failures for one
                // broken mesh.
                for (std::uint32_t i : node.mesh->triangles()) ASSERT_LT(i, node.mesh->vertices().size()) << n;
            }
    }
}

TEST_F(ArtWorld, ZombiesHaveTheSkeletonAndTaggedColliders) {
    for (auto& z : zombies()) {
        GameObject* g = spawn(z);
        for (const char* bone : HumanoidBuilder::boneNames()) EXPECT_NE(findChild(g, bone), nullptr) << z << " " << bone;
        GameObject* head = findChild(g, "Head");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->tag(), "Zombie_Head") << z;
        EXPECT_NE(head->GetComponent<Collider>(), nullptr) << z;
        int bodies = 0;
        for (Collider* c : g->GetComponentsInChildren<Collider>(true)) {
            // The head carries its own tag, checked above, so it is left out of the check for the
            // plain body tag.
            if (c->gameObject() == head) continue;
            EXPECT_EQ(c->gameObject()->tag(), "Zombie") << z << " " << c->gameObject()->name();
        }
        // Unlike the collider loop, this one does not skip the head, so a rigidbody there counts
        // towards the eight.
        for (Rigidbody* rb : g->GetComponentsInChildren<Rigidbody>(true)) {
            EXPECT_TRUE(rb->isKinematic()) << z;
            ++bodies;
        }
        EXPECT_GE(bodies, 8) << z;
        auto* skin = g->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        // Skinning pairs bone i with bind pose i, so the lists must have equal length.
        EXPECT_EQ(skin->bones.size(), skin->sharedMesh()->bindposes().size());
        EXPECT_NE(g->GetComponent<Animator>(), nullptr) << z;
    }
}

TEST_F(ArtWorld, SpecialZombiesAreTaggedSpecial) {
    GameObject* brute = spawn("Brute");
    for (Collider* c : brute->GetComponentsInChildren<Collider>(true)) EXPECT_EQ(c->gameObject()->tag(), "Special_Zombie");
    GameObject* flyer = spawn("Flyer");
    auto cols = flyer->GetComponentsInChildren<Collider>(true);
    // A loop over an empty list would pass without checking a single tag, so the flyer must have
    // at least one collider first.
    ASSERT_FALSE(cols.empty());
    for (Collider* c : cols) EXPECT_EQ(c->gameObject()->tag(), "Special_Zombie");
}

TEST(ArtClips, EveryAnimCountValueHasItsClip) {
    struct Case {
        std::string model;
        std::vector<int> values;
        std::vector<int> blows; // values whose clip must call the blow
    };
    // Each row lists the AnimCount values a model must answer to and the subset whose clip
    // strikes. For the brute, 5 must call the blow while 0 to 4 and 100 must not.
    const std::vector<Case> cases = {
        {"Zombie_1", {0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 20, 21, 22, 23}, {13, 14, 21}},
        {"Zombie_11", {0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 20, 21, 22, 23}, {13, 14, 21}},
        {"Brute", {0, 1, 2, 3, 4, 5, 100}, {5}},
        {"Flyer", {0, 1, 2}, {1}},
        {"Civilian_1", {0, 1, 2}, {}},
    };
    for (auto& c : cases) {
        auto m = ArtLibrary::model(c.model);
        ASSERT_TRUE(m) << c.model;
        for (int v : c.values) {
            // The lookup has two steps: the number gives a clip name, and the name gives the clip.
            // Both are asserted because the next lines dereference the results, and a name without
            // a clip would otherwise make at() throw.
            auto it = m->animCount.find(v);
            ASSERT_NE(it, m->animCount.end()) << c.model << " AnimCount " << v;
            ASSERT_TRUE(m->clips.count(it->second)) << c.model << " " << it->second;
            const ClipData& clip = *m->clips.at(it->second);
            EXPECT_GT(clip.length, 0.0f);
            bool blow = false;
            for (auto& e : clip.events) {
                // The flag is or-ed, so an event after the blow, such as one with another
                // function, cannot clear it.
                blow = blow || e.function == "DamagetoPlayer";
                EXPECT_GE(e.time, 0.0f);
                EXPECT_LE(e.time, clip.length);
            }
            // The comparison works in both directions: for Zombie_1, value 13 fails if its clip
            // has no blow, and value 0 fails if its clip has one. A missing blow would leave an
            // attack harmless, and an extra one would hurt the player during a harmless motion.
            bool wanted = std::find(c.blows.begin(), c.blows.end(), v) != c.blows.end();
            EXPECT_EQ(blow, wanted) << c.model << " AnimCount " << v;
        }
        // every track moves a bone the model has
        for (auto& [n, clip] : m->clips)
            for (auto& t : clip->tracks) EXPECT_GE(m->find(t.bone), 0) << c.model << " " << n << " " << t.bone;
    }
}

TEST(ArtClips, WeaponsHaveTheirLegacyClipsAndEmitterPoints) {
    for (const std::string& w : PropBuilder::weaponModels()) {
        auto m = ArtLibrary::model(w);
        ASSERT_TRUE(m) << w;
        for (const char* clip : {"ready", "hide", "idle", "fire", "reload"})
            EXPECT_TRUE(m->clips.count(clip)) << w << " " << clip;
        // find() gives the index of a node, where 0 is a valid result, so presence is tested with
        // >= 0 and not as a truth value.
        EXPECT_GE(m->find("Muzzle"), 0) << w;
    }
    EXPECT_GE(ArtLibrary::model("Weapon_Flamethrower")->find("FlamePoint"), 0);
    auto torch = ArtLibrary::model("Weapon_Torch");
    for (const char* clip : {"torch_ready", "torch_hide", "torch_idle", "torch_swing_1", "torch_swing_2", "torch_swing_3"})
        EXPECT_TRUE(torch->clips.count(clip)) << clip;
    EXPECT_TRUE(ArtLibrary::model("Weapon_GrenadeThrower")->clips.count("throwAnim"));
}

TEST(ArtClips, SamplingInterpolatesAndWrapsLoops) {
    ClipWriter w("t", 2.0f, true);
    // The last key sits at 1 s in a clip of 2 s. The second half therefore has no keys of its own,
    // which is what separates looping from holding in the samples below.
    w.key("B", 0.0f, {0, 0, 0}).key("B", 1.0f, {0, 90, 0});
    ClipData c = w.done();
    glm::quat q;
    glm::vec3 off;
    ASSERT_TRUE(c.sample(c.tracks[0], 0.5f, q, off));
    // Halfway between 0 and 90 degrees. The angle is measured from the identity rotation, so it
    // shows how far the bone turned but not about which axis.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 0.5f);
    // 1.5 s: halfway back from the last key to the first over the rest of the loop
    c.sample(c.tracks[0], 1.5f, q, off);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 0.5f);
    c.sample(c.tracks[0], 2.0f, q, off); // wraps to 0
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 0.0f, 0.5f);
    // The flag is changed on the same clip, with the same keys, so the different result at the end
    // comes from looping alone.
    c.loop = false;
    c.sample(c.tracks[0], 5.0f, q, off); // holds the last key
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f, 0.5f);
}

TEST(ArtClips, JsonRoundTripAndBadTracks) {
    // This is a plain reference into a model the library holds; the pointer returned by model() is
    // gone after this line. Calling clear() or unloadUnused() before the last use of `attack`
    // could leave it dangling.
    const ClipData& attack = *ArtLibrary::model("Zombie_2")->clips.at("Attack_Swipe");
    ClipData back;
    std::string err;
    ASSERT_TRUE(ClipData::fromJson(attack.toJson(), back, err)) << err;
    EXPECT_EQ(back.name, attack.name);
    EXPECT_EQ(back.animCount, 13);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].function, "DamagetoPlayer");
    ASSERT_EQ(back.tracks.size(), attack.tracks.size());
    glm::quat a, b;
    glm::vec3 oa, ob;
    attack.sample(attack.tracks[1], 0.4f, a, oa);
    back.sample(back.tracks[1], 0.4f, b, ob);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows a difference of about 1.6 degrees, enough room for rounding on the way
    // through JSON.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f);

    // Two key times but just one rotation. The error must name the bone, so that whoever edits a
    // clip can find the track.
    nlohmann::json bad = {{"name", "x"}, {"tracks", {{{"bone", "Hips"}, {"times", {0, 1}}, {"rotations", {{0, 0, 0}}}}}}};
    EXPECT_FALSE(ClipData::fromJson(bad, back, err));
    EXPECT_NE(err.find("Hips"), std::string::npos);
}

TEST_F(ArtWorld, ClipPoseMovesBonesAndCallsTheBlow) {
    GameObject* g = spawn("Zombie_5", false);
    auto* pose = g->AddComponent<ClipPose>();
    pose->SetAnimCount(13);
    ASSERT_NE(pose->current(), nullptr);
    // With ClipPose driving the bones the Animator has to be off, or two components would write
    // the same transforms.
    EXPECT_FALSE(g->GetComponent<Animator>()->enabled());
    EXPECT_EQ(pose->current()->name, "Attack_Swipe");
    // Added after the clip was started, so the blow must also reach a component that was not there
    // when SetAnimCount was called.
    auto* counter = g->AddComponent<BlowCounter>();
    GameObject* arm = findChild(g, "RightUpperArm");
    glm::quat rest = arm->transform()->localRotation();
    // 20 steps of 1/60 s make about 0.33 s: well into the swing, yet before the blow at 0.55 s.
    for (int i = 0; i < 20; ++i) World::get().step(1.0f / 60.0f);
    // A dot product below 0.99 means the arm has turned by more than about 16 degrees from its
    // rest pose.
    EXPECT_LT(std::abs(glm::dot(rest, arm->transform()->localRotation())), 0.99f);
    EXPECT_EQ(counter->blows, 0); // the blow lands at 0.55 s of the 1.2 s swing
    // These 180 steps come on top of the first 20, so the clock ends near 3.33 s. That lies after
    // the third blow at 2.95 s and before a fourth at 4.15 s, which leaves room for rounding in
    // the step times.
    for (int i = 0; i < 60 * 3; ++i) World::get().step(1.0f / 60.0f);
    EXPECT_EQ(counter->blows, 3); // once per swing: at 0.55, 1.75 and 2.95 s
}

TEST_F(ArtWorld, AnimatorFollowsAnimCount) {
    GameObject* g = spawn("Zombie_7", false);
    auto* anim = g->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // One step lets the state machine run before its state is read.
    World::get().step(1.0f / 60.0f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Idle");
    anim->SetInteger("AnimCount", 20);
    // Half a second of steps gives the change from Idle to Crawl time to finish before the state
    // and the hips are checked.
    for (int i = 0; i < 30; ++i) World::get().step(1.0f / 60.0f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Crawl");
    // the crawl drops the hips towards the ground
    EXPECT_LT(findChild(g, "Hips")->transform()->localPosition().y, 0.5f);
}

TEST_F(ArtWorld, CivilianHasAHealthBarAnchorAboveTheHead) {
    GameObject* g = spawn("Civilian_3");
    GameObject* anchor = findChild(g, "HealthBarAnchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_GT(anchor->transform()->position().y, findChild(g, "Head")->transform()->position().y);
}

// A built model stays while an instance uses it and goes with the last one, to be built again
// when next asked for.
TEST_F(ArtWorld, UnusedModelsGoWithTheirLastInstance) {
    // Throws out models that earlier tests left unused, so that the counts below are about the
    // door alone.
    ArtLibrary::unloadUnused();
    GameObject* door = spawn("Door");
    // Kept as a raw pointer on purpose: a shared pointer held here would itself count as a use,
    // and the unload after the reset would then find nothing to drop.
    const ModelAsset* built = door->GetComponent<GeneratedModel>()->asset();
    EXPECT_EQ(ArtLibrary::unloadUnused(), 0);
    EXPECT_EQ(ArtLibrary::model("Door").get(), built);
    // Destroys the door object and with it the last use of its model, so this has to come before
    // the second unload.
    World::get().reset();
    EXPECT_EQ(ArtLibrary::unloadUnused(), 1);
    auto rebuilt = ArtLibrary::model("Door");
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(modelBytes(*rebuilt).size(), modelBytes(*ArtLibrary::model("Door")).size());
}

TEST_F(ArtWorld, DoorPlanksAreSeparateBodies) {
    GameObject* g = spawn("Door");
    int planks = 0;
    for (Rigidbody* rb : g->GetComponentsInChildren<Rigidbody>(true)) {
        // Searching backwards from position 0 can match at the very start alone, so a result of 0
        // means the name begins with "Plank_". Since each rigidbody found must pass this, the
        // door's frame may not have one.
        EXPECT_EQ(rb->gameObject()->name().rfind("Plank_", 0), 0u);
        EXPECT_TRUE(rb->isKinematic());
        ++planks;
    }
    EXPECT_EQ(planks, 5);
}

TEST(ArtLibraryErrors, UnknownNamesAndBuildersFailCleanly) {
    EXPECT_EQ(ArtLibrary::model("No_Such_Model"), nullptr);
    // The folder is a setting of the whole library, not of this test, so the lookups below see the
    // test data until it is changed back.
    ArtLibrary::setDirectory(GS_TEST_DATA_DIR "/art");
    // The exception must end inside the library and come out of model() as null; one that escaped
    // would end this test instead of giving the caller a missing model.
    ArtLibrary::addBuilder("explodes", [](const std::string&, const nlohmann::json&) -> std::shared_ptr<ModelAsset> {
        throw std::runtime_error("bad description");
    });
    EXPECT_EQ(ArtLibrary::model("Exploding"), nullptr);
    EXPECT_EQ(ArtLibrary::model("Unbuildable"), nullptr);
    // a description outside content builds with the same body and keeps its bones
    auto small = ArtLibrary::model("Small_Zombie");
    ASSERT_TRUE(small);
    EXPECT_GE(small->find("RightHand"), 0);
    // Earlier tests may already have built this zombie from the other folder, so changing the
    // folder must also keep such models from being returned.
    EXPECT_EQ(ArtLibrary::model("Zombie_1"), nullptr); // not in that folder
    // Puts the setting back for the tests that follow, and the next line shows that the usual
    // models can be found again.
    ArtLibrary::setDirectory("");
    EXPECT_TRUE(ArtLibrary::model("Zombie_1"));
}

TEST(ArtUi, SpritesAreMadeWhenAskedForByName) {
    // The names below are asked of Assets, not of the library, so the library has to be hooked in
    // first.
    ArtLibrary::install();
    for (const char* n : {"ui/panel", "ui/button", "ui/coin", "ui/gold", "ui/logo", "ui/icon_pause"}) {
        auto s = Assets::sprite(n);
        ASSERT_TRUE(s) << n;
        EXPECT_FALSE(s->isPlaceholder()) << n;
    }
    EXPECT_GT(Assets::sprite("ui/panel")->border().x, 0.0f);
    // the logo carries its lettering: many opaque red pixels
    auto logo = UiArt::paint("logo");
    // Looks at one pixel in sixteen, every fourth along both axes, so 500 hits stand for roughly
    // 8000 red pixels.
    int red = 0;
    for (int y = 0; y < logo->height(); y += 4)
        for (int x = 0; x < logo->width(); x += 4) {
            glm::vec4 p = logo->GetPixel(x, y);
            // The high alpha leaves out soft edges, and the low green leaves out white, yellow and
            // grey pixels that also have a strong red.
            red += (p.a > 0.9f && p.r > 0.4f && p.g < 0.2f) ? 1 : 0;
        }
    EXPECT_GT(red, 500);
}

// One texture for one recipe: the street's sidewalk and its concrete are one picture. Each
// generated texture lets its pixels go once uploaded, and its painter gives back exactly the
// picture it had (a facade's lit windows stay the lit windows, a zombie keeps its own blood).
TEST(ArtTextures, OneTexturePerRecipeAndTheSamePixelsRepainted) {
    // SDL reads this variable when its video part starts, so it must be set before the context is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig config;
    config.offscreen = true;
    config.width = config.height = 64;
    std::string why;
    // A context that already exists is used as it is. Where none can be made, the test is skipped,
    // since the upload that frees the pixels needs one.
    if (!RenderSystem::hasContext() && !RenderSystem::createContext(config, &why)) GTEST_SKIP() << "no GL context: " << why;
    // Starting from an empty library means that the textures below are newly made and have not yet
    // been uploaded by another test.
    ArtLibrary::clear();
    ArtLibrary::install();

    std::map<std::string, std::shared_ptr<Material>> streetMaterials;
    for (auto& n : ArtLibrary::model("Kit_CityStreet")->nodes)
        for (auto& m : n.materials)
            if (m) streetMaterials[m->name()] = m;
    ASSERT_TRUE(streetMaterials.count("Kit_CityStreet_Sidewalk") && streetMaterials.count("Kit_CityStreet_Concrete"));
    // Compares the pointers, not the pixels: two equal pictures stored twice would fail.
    EXPECT_EQ(streetMaterials["Kit_CityStreet_Sidewalk"]->mainTexture(),
              streetMaterials["Kit_CityStreet_Concrete"]->mainTexture());
    EXPECT_NE(streetMaterials["Kit_CityStreet_Roof"]->mainTexture(), streetMaterials["Kit_CityStreet_Metal"]->mainTexture())
        << "two metals of different rust";

    // Several materials may share a texture, so each one is collected once: insert() reports true
    // the first time a pointer is seen. This matters because the loop below expects pixels that
    // have not been through a bind in this test.
    std::set<Texture2D*> seen;
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (const char* model :
         {"Kit_CityStreet", "Kit_IndustrialYard", "Kit_Outskirts", "Zombie_3", "Zombie_7", "Weapon_AssaultRifle", "Door"})
        for (auto& n : ArtLibrary::model(model)->nodes)
            for (auto& m : n.materials)
                for (auto t : {m ? m->mainTexture() : nullptr, m ? m->illumTexture() : nullptr})
                    if (t && seen.insert(t.get()).second) textures.push_back(t);
    textures.push_back(Assets::texture("ui/logo"));
    // Guards against a loop that checks next to nothing, for example if materials came without
    // textures.
    ASSERT_GT(textures.size(), 15u);
    for (auto& t : textures) {
        SCOPED_TRACE(t->name());
        EXPECT_TRUE(t->releasesPixels());
        // Must be a copy, taken before the bind. A reference would follow the texture's own buffer
        // and end up comparing the repainted picture with itself.
        const std::vector<std::uint8_t> painted = t->pixels();
        t->bind(0);
        // Has to be asked before pixels() is called on the next line, because that call paints the
        // picture again.
        EXPECT_FALSE(t->pixelsResident()) << "freed once on the GPU";
        EXPECT_TRUE(t->pixels() == painted) << "painted again as it was";
    }
    RenderSystem::destroyContext();
}

// A self-lit map folds away only when nothing of its light is lost: black maps go, a map of
// one colour at varying strength over an opaque picture moves into that picture's alpha, and
// anything else keeps its own texture.
TEST(ArtTextures, SelfLitMapsFoldOnlyWhenTheLightSurvives) {
    // Makes a picture one texel high with one texel per colour, so a case with lists of different
    // lengths is a case of different sizes.
    auto texture = [](std::initializer_list<glm::vec4> texels) {
        auto t = std::make_shared<Texture2D>(int(texels.size()), 1);
        int x = 0;
        for (const glm::vec4& c : texels) t->SetPixel(x++, 0, c);
        return t;
    };
    const glm::vec4 wall{0.4f, 0.3f, 0.2f, 1.0f}, warm{1.0f, 0.78f, 0.42f, 1.0f};
    struct Case {
        const char* what;
        std::shared_ptr<Texture2D> main, illum;
        EmissionFold::Kind kind;
        // True when nothing reads the main picture's alpha, so the fold may overwrite it. The
        // cases show that false rules out MainAlpha, while a black map can still be dropped.
        bool alphaFree = true;
    };
    const Case cases[] = {
        {"a black map", texture({wall, wall, wall}), texture({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}), EmissionFold::None},
        {"one colour, three strengths", texture({wall, wall, wall}),
         texture({{0, 0, 0, 1}, warm * glm::vec4(0.5f, 0.5f, 0.5f, 1), warm}), EmissionFold::MainAlpha},
        {"strength in the map's alpha", texture({wall, wall}), texture({{warm.r, warm.g, warm.b, 0.25f}, warm}),
         EmissionFold::MainAlpha},
        {"two colours", texture({wall, wall}), texture({warm, {0.7f, 0.85f, 1.0f, 1}}), EmissionFold::Separate},
        {"a picture whose alpha is read", texture({wall, wall}), texture({warm, warm}), EmissionFold::Separate, false},
        {"a black map over such a picture", texture({wall, wall}), texture({{0, 0, 0, 1}, {0, 0, 0, 1}}), EmissionFold::None,
         false},
        {"pictures of two sizes", texture({wall, wall}), texture({warm}), EmissionFold::Separate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because foldEmission changes the main picture in place.
        const std::vector<std::uint8_t> before = c.main->pixels();
        const EmissionFold fold = ProcTexture::foldEmission(*c.main, *c.illum, c.alphaFree);
        EXPECT_EQ(fold.kind, c.kind);
        const std::vector<std::uint8_t>& after = c.main->pixels();
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Pixels are stored as four bytes, red, green, blue, alpha, so bytes 3, 7, 11 and so
            // on are alpha. They may change for MainAlpha; for None and Separate the whole picture
            // must stay as it was.
            if (fold.kind == EmissionFold::MainAlpha && i % 4 == 3) continue;
            ASSERT_EQ(after[i], before[i]) << "byte " << i << ": only the alpha of a folded picture changes";
        }
        if (fold.kind != EmissionFold::MainAlpha) continue;
        for (int x = 0; x < c.illum->width(); ++x) {
            const glm::vec4 il = c.illum->GetPixel(x, 0);
            // The light of a map is its colour times its alpha, and the folded form must give the
            // same product. At half strength the warm colour is about (0.5, 0.39, 0.21), which an
            // alpha of 0.5 with the full warm colour gives back. The tolerance of one and a half
            // steps of 8 bits covers the rounding of the stored alpha.
            const glm::vec3 want = glm::vec3(il) * il.a, got = c.main->GetPixel(x, 0).a * fold.color;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1.5f / 255.0f) << "texel " << x;
        }
    }
}

// The city's facades read one texture: the lit windows' light is in the wall's alpha (or, for
// a facade without lit windows, gone), the same light as the painted self-lit map.
TEST(ArtTextures, FacadesKeepTheirLitWindowsInOneTexture) {
    ArtLibrary::clear();
    ArtLibrary::install();
    std::map<std::string, std::shared_ptr<Material>> facades;
    for (auto& n : ArtLibrary::model("Kit_CityStreet")->nodes)
        for (auto& m : n.materials)
            if (m && m->name().find("_Facade") != std::string::npos) facades[m->name()] = m;
    // Fixed at three because the loop below builds the names from 0 to 2, and a missing name would
    // give a null material there.
    ASSERT_EQ(facades.size(), 3u);
    int glowing = 0;
    for (int s = 0; s < 3; ++s) {
        const auto& m = facades["Kit_CityStreet_Facade" + std::to_string(s)];
        SCOPED_TRACE(m->name());
        EXPECT_EQ(m->illumTexture(), nullptr) << "no second texture read";
        std::shared_ptr<Texture2D> main, illum;
        // Paints the facade afresh, unfolded, as the reference. The seed, 900 plus the facade's
        // number, and the style must agree with those the street kit uses, or other windows would
        // be lit and the comparison would fail.
        ProcTexture::facade("check", 900u + unsigned(s), s, main, illum);
        const Texture2D& folded = *m->mainTexture();
        ASSERT_EQ(folded.width(), illum->width());
        ASSERT_EQ(folded.height(), illum->height());
        int lit = 0;
        for (int y = 0; y < illum->height(); ++y)
            for (int x = 0; x < illum->width(); ++x) {
                const glm::vec4 il = illum->GetPixel(x, y), f = folded.GetPixel(x, y);
                const glm::vec3 want = glm::vec3(il) * il.a;
                // Without the flag the material gives no light at all, so the reference map must
                // then be black in each texel, within the tolerance. That is how a wrongly dropped
                // map is caught.
                const glm::vec3 got = m->illumInMainAlpha ? f.a * glm::vec3(m->emissionColor()) : glm::vec3(0.0f);
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(got[k], want[k], 1.5f / 255.0f) << "texel " << x << "," << y;
                // Compared exactly, without a tolerance, since folding may write the alpha and
                // nothing else.
                ASSERT_EQ(glm::vec3(f), glm::vec3(main->GetPixel(x, y))) << "the wall's colours stay";
                ASSERT_TRUE(m->illumInMainAlpha || f.a == main->GetPixel(x, y).a);
                // Counts texels that clearly glow, so faint rounding values do not make a dark
                // facade look lit.
                if (want.r > 0.1f) ++lit;
            }
        if (lit > 0) ++glowing;
    }
    // If no facade had a lit window, the comparisons above would pass on black maps alone and
    // prove nothing about folding.
    EXPECT_GT(glowing, 0) << "some facade has lit windows to keep";
}
