
/*
 * Drives small worlds through scene loads, activation, enabling, destruction and scene changes,
 * and checks which callbacks each step causes. Tests load a fixture scene or build objects in
 * code, step the world with frames(), then read the event log that Probe components write, or test
 * Ref handles to see whether an object still exists. Much of what is checked is whether an effect
 * comes at once or waits for a frame, so the position of each frames() call matters.
 */
#include "Fixture.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"

namespace gs::test {
namespace {

using Lifecycle = WorldTest;

TEST_F(Lifecycle, SceneLoadAwakensEveryActiveObjectBeforeAnyStart) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    // Awake and OnEnable per component, in file order, parents before children.
    std::vector<std::string> expected{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "E.Awake", "E.OnEnable"};
    EXPECT_EQ(events(), expected);
    // Awake and OnEnable were logged inside LoadSceneNow; Start has to wait for this first stepped
    // frame.
    frames(1);
    EXPECT_LT(indexOf("E.OnEnable"), indexOf("A.Start"));
    EXPECT_LT(indexOf("E.Start"), indexOf("A.Update")) << "every Start of the frame runs before its Updates";
    EXPECT_EQ(indexOf("C.Awake"), std::size_t(-1)) << "inactive at load: no Awake";
    EXPECT_EQ(indexOf("D.Awake"), std::size_t(-1));
}

TEST_F(Lifecycle, FieldsAndReferencesResolveAcrossTheFile) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    GameObject* a = GameObject::Find("A");
    GameObject* e = GameObject::Find("E");
    ASSERT_TRUE(a && e);
    auto* pa = a->GetComponent<Probe>();
    auto* pe = e->GetComponent<Probe>();
    EXPECT_EQ(pa->buddy.get(), pe) << "references may point forwards in the file";
    EXPECT_EQ(pe->other.get(), a);
    EXPECT_EQ(pe->numbers, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(e->tag(), "Player");
    EXPECT_EQ(e->layer(), 8);
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(GameObject::Find("A/B"), a->transform()->Find("B")->gameObject());
}

TEST_F(Lifecycle, ActivatingAnInactiveObjectAwakensItAndItsChildren) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    frames(2);
    // The two frames above let the objects active at load finish their Start calls. Clearing now
    // leaves a log in which just the activation of C can appear, so the exact comparison below
    // holds.
    events().clear();
    GameObject* c = nullptr;
    // C is inactive here, so it has to be picked out of the world's own object list by name.
    for (GameObject* g : World::get().objects())
        if (g->name() == "C") c = g;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "Find sees only active objects";
    c->SetActive(true);
    std::vector<std::string> expected{"C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"};
    EXPECT_EQ(events(), expected);
    frames(1);
    EXPECT_EQ(count("C.Start"), 1);
    EXPECT_LT(indexOf("C.Start"), indexOf("C.Update"));
    c->SetActive(false);
    EXPECT_EQ(count("C.OnDisable"), 1);
    EXPECT_EQ(count("D.OnDisable"), 1);
    c->SetActive(true);
    EXPECT_EQ(count("C.Awake"), 1) << "Awake runs only once";
    frames(1);
    EXPECT_EQ(count("C.Start"), 1) << "Start runs only once";
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    GameObject* g = GameObject::Create("G");
    auto* p = g->AddComponent<Probe>();
    p->label = "P";
    p->enabled(false);
    frames(2);
    EXPECT_EQ(count("P.Start"), 0);
    EXPECT_EQ(count("P.Update"), 0);
    p->enabled(true);
    frames(1);
    EXPECT_EQ(count("P.Start"), 1);
    EXPECT_EQ(count("P.Update"), 1);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* pp = parent->AddComponent<Probe>();
    pp->label = "P";
    child->AddComponent<Probe>()->label = "C";
    // Handles are taken before the destruction because the raw pointers must not be used once
    // their objects are gone, while a handle then reads as null.
    Ref<GameObject> hp(parent), hc(child);
    Ref<Probe> hprobe(pp);
    frames(1);
    Destroy(parent);
    EXPECT_TRUE(hp) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_TRUE(hprobe == nullptr);
    EXPECT_EQ(count("P.OnDisable"), 1);
    EXPECT_EQ(count("C.OnDestroy"), 1);
    EXPECT_LT(indexOf("P.OnDisable"), indexOf("P.OnDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    GameObject* g = GameObject::Create("Doomed");
    Ref<GameObject> h(g);
    Destroy(g, 1.0f);
    frames(30); // 0.5 s
    EXPECT_TRUE(h);
    Time::timeScale(0.0f);
    // At the normal scale these 120 frames would be 2 s, well past the 1 s delay.
    frames(120);
    EXPECT_TRUE(h) << "time scale 0 holds the delayed destruction";
    Time::timeScale(1.0f);
    // 30 + 31 counted frames make 61/60 s, about 1.017 s. The extra frame keeps rounding in the
    // summed steps from leaving the total just short of 1 s.
    frames(31);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* g = GameObject::Create("G");
    auto* p = g->AddComponent<Probe>();
    p->label = "P";
    Ref<Probe> h(p);
    frames(1);
    Destroy(p);
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(count("P.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("G"), g);
}

TEST_F(Lifecycle, ObjectsKeptAcrossLoadsSurviveAndTheRestIsReplaced) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    GameObject* keeper = GameObject::Find("E");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> a(GameObject::Find("A")), e(keeper);
    // This call just queues the change: loadPending() is true right after it, and the swap happens
    // within the next frame.
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(SceneManager::loadPending());
    frames(1);
    EXPECT_FALSE(a) << "the old scene is gone after the frame";
    EXPECT_TRUE(e);
    EXPECT_NE(GameObject::Find("Z"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

TEST_F(Lifecycle, AsyncLoadReportsProgressAndSwitchesBetweenFrames) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    auto op = SceneManager::LoadSceneAsync("Second");
    // Must be set before the first frame is stepped, or the load could run through to the swap and
    // never rest at 0.9.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    // The limit of 100 frames ends the loop if the load stalls; the progress check after it then
    // reports the failure.
    for (int i = 0; i < 100 && op->progress() < 0.9f; ++i) {
        frames(1);
        seen.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "progress only grows";
    frames(3);
    EXPECT_FALSE(op->isDone()) << "held at 0.9 until activation is allowed";
    // The old scene stays in place for as long as the new one is held back.
    EXPECT_NE(GameObject::Find("A"), nullptr);
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("Z"), nullptr);
}

// The same load takes the same frames on any machine: no thread decides when it lands.
TEST_F(Lifecycle, AsyncLoadShowsFullProgressForAFrameAndLandsOnAFixedFrame) {
    // Returns how many frames a load needs. Each run starts by loading the same scene again so
    // that the runs are comparable. The lambda uses EXPECT because a failing ASSERT returns
    // without a value, which does not compile in a function that returns int.
    auto framesToLand = [this] {
        EXPECT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
        auto op = SceneManager::LoadSceneAsync("Second");
        int n = 0;
        bool sawFull = false;
        while (!op->isDone() && n < 100) {
            frames(1);
            ++n;
            // Sampled after the frame and while the load is unfinished, so it proves that a whole
            // frame ended with the progress at 0.9 or more and the old scene not yet replaced.
            if (!op->isDone() && op->progress() >= 0.9f) sawFull = true;
        }
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(sawFull) << "a frame runs with the load at 0.9 before the swap";
        return n;
    };
    const int first = framesToLand();
    EXPECT_EQ(framesToLand(), first);
    EXPECT_EQ(framesToLand(), first);
}

} // namespace
} // namespace gs::test
