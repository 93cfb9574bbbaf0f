/*
 * Loads scenes and templates from the test content and checks what ends up in the world. Failed
 * loads must report where the fault lies and leave the current scene as it was. Successful ones
 * must resolve references: those inside a template point into the new instance, those to the
 * outside keep their target. The fixture's count() tells how often a lifecycle event was logged,
 * which shows whether and when components were awakened.
 */
#include "Fixture.h"
#include "platform/core/Mathf.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"

namespace gs::test {
namespace {

using SceneData = WorldTest;

TEST_F(SceneData, BadFilesFailWithFileObjectAndFieldAndLeaveNothingBehind) {
    struct Case {
        const char* scene;
        // Fragments that must all occur in the error, in any order, so the wording around them may
        // change.
        std::vector<std::string> mentions;
    } cases[] = {
        {"BadType", {"BadType.json", "Broken/Leaf", "unknown component type 'Prob'"}},
        {"BadField", {"BadField.json", "'Broken'", "component 'Probe'", "unknown field 'lable'"}},
        {"BadValue", {"BadValue.json", "'Broken'", "field 'hits'", "expected int"}},
        {"BadRef", {"BadRef.json", "field 'other'", "no object with id 99"}},
        {"BadJson", {"BadJson.json", "line 1: syntax error", "in objects[0], field \"name\""}},
        {"BadKey", {"BadKey.json", "'Broken'", "unknown key 'postion'"}},
        {"Missing", {"Missing.json", "cannot open"}},
        {"BadTemplate", {"BadTemplate.json", "Broken.json", "Broken/Inner", "field 'hits'"}},
    };
    // A scene has to be in place first: the loop then proves that a failed load neither adds to it
    // nor replaces it.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    std::size_t before = World::get().objects().size();
    for (const Case& c : cases) {
        // Declared inside the loop, so the text of one failure cannot satisfy the checks of the
        // next.
        std::string err;
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene, &err)) << c.scene;
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << c.scene << ": " << err;
        EXPECT_EQ(World::get().objects().size(), before) << c.scene << " left objects behind";
        EXPECT_EQ(GameObject::Find("Broken"), nullptr);
        EXPECT_EQ(GameObject::Find("Ok"), nullptr);
        EXPECT_NE(GameObject::Find("A"), nullptr) << "the scene that was there stays";
        EXPECT_EQ(SceneManager::activeSceneName(), "Lifecycle");
    }
    EXPECT_EQ(count("Ok.Awake") + count("probe.Awake"), 0) << "nothing of a failed file was awakened";
}

TEST_F(SceneData, TemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    GameObject* w = GameObject::Find("Walker_1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tag(), "Zombie");
    EXPECT_EQ(w->transform()->position(), glm::vec3(5, 0, 0));
    auto* p = w->GetComponent<Probe>();
    // Three sources meet in one instance: hits comes from the scene's override, label from the
    // template, and the references are bound to objects of this very scene.
    EXPECT_EQ(p->hits, 3) << "override on the root";
    EXPECT_EQ(p->label, "W") << "template value kept";
    EXPECT_EQ(p->other.get(), w->transform()->Find("Legs")->gameObject()) << "template-internal reference";
    auto* legs = w->transform()->Find("Legs")->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(legs->buddy.get(), GameObject::Find("Target")->GetComponent<Probe>()) << "override refers into the scene";
}

TEST_F(SceneData, InstantiatePlacesATemplateAndRunsItsLifecycleAtOnce) {
    GameObject* parent = GameObject::Create("Spawner");
    parent->transform()->position({10, 0, 0});
    // The position is in world space. With the parent at x 10 the local x becomes 2; taken as
    // local, 12 would end up at 22. A quarter turn about Y points forward along +X.
    GameObject* z = Templates::Instantiate("Walker", {12, 1, 0}, Quaternion::Euler(0, 90, 0), parent->transform());
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->transform()->parent(), parent->transform());
    EXPECT_NEAR(z->transform()->position().x, 12, 1e-4);
    EXPECT_NEAR(z->transform()->forward().x, 1, 1e-4);
    // No frame has run since the call, so Awake and OnEnable must have happened inside
    // Instantiate.
    EXPECT_EQ(count("W.Awake"), 1);
    EXPECT_EQ(count("WL.OnEnable"), 1);
    EXPECT_EQ(Templates::Instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(SceneData, CloneCopiesFieldsAndRepointsInternalReferences) {
    GameObject* z = Templates::Instantiate("Walker");
    GameObject* outsider = GameObject::Create("Outsider");
    auto* root = z->GetComponent<Probe>();
    root->buddy = outsider->AddComponent<Probe>();
    // Changed after instantiation, so finding 1 and 2 in the copy shows that Clone takes the live
    // values, not those of the template.
    root->numbers = {1, 2};
    GameObject* copy = Templates::Clone(z, {3, 0, 0}, Quaternion::identity());
    auto* c = copy->GetComponent<Probe>();
    EXPECT_EQ(c->label, "W");
    EXPECT_EQ(c->numbers, (std::vector<int>{1, 2}));
    // The source's reference to its own Legs must be moved to the copy's Legs; otherwise the copy
    // would act on the original.
    EXPECT_EQ(c->other.get(), copy->transform()->Find("Legs")->gameObject()) << "points into the copy";
    EXPECT_EQ(c->buddy.get(), root->buddy.get()) << "outside references stay";
    EXPECT_EQ(copy->tag(), "Zombie");
}

} // namespace
} // namespace gs::test
