/*
 * Runs delayed calls, routines and messages against a probe component and counts their effects
 * frame by frame. Time moves only through frames(), at a pace where 30 frames make half a second,
 * so each expected count follows from the delays. The tests vary what may hold a call back:
 * deactivation, disabling, destruction and the time scale. A last test, which needs no world,
 * covers lists of bools in the value codec.
 */
#include <nlohmann/json.hpp>

#include "Fixture.h"
#include "platform/core/Time.h"

namespace gs::test {
namespace {

class Scheduling : public WorldTest {
protected:
    Probe* probe = nullptr;
    GameObject* obj = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        obj = GameObject::Create("Obj");
        probe = obj->AddComponent<Probe>();
        // One frame passes before the test body, so the probe is past its first frame when delays
        // begin to count.
        frames(1);
    }
};

TEST_F(Scheduling, InvokeRunsOnceAfterItsDelayAndRepeatingKeepsItsCadence) {
    probe->Invoke("Hit", 0.5f);
    EXPECT_TRUE(probe->IsInvoking("Hit"));
    // A delay of 0.5 seconds is due on the 30th frame: nothing may happen after 29, and one more
    // must trigger it.
    frames(29);
    EXPECT_EQ(probe->hits, 0);
    frames(1);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FALSE(probe->IsInvoking("Hit"));
    frames(60);
    EXPECT_EQ(probe->hits, 1);

    probe->InvokeRepeating("Hit", 0.0f, 0.25f);
    frames(60);
    EXPECT_EQ(probe->hits, 1 + 5) << "at 0, 0.25, 0.5, 0.75 and 1.0";
    probe->CancelInvoke("Hit");
    frames(60);
    EXPECT_EQ(probe->hits, 6);
    EXPECT_FALSE(probe->IsInvoking());
}

TEST_F(Scheduling, DelayedCallsRunWhileInactiveButDieWithTheComponent) {
    probe->Invoke("Hit", 0.1f);
    obj->SetActive(false);
    frames(10);
    EXPECT_EQ(probe->hits, 1);
    probe->Invoke("Hit", 0.1f);
    // The Ref turns false once the component is destroyed, while the raw pointer would dangle. The
    // pending call must not reach the component after that.
    Ref<Probe> h(probe);
    Destroy(probe);
    frames(10);
    EXPECT_FALSE(h);
}

TEST_F(Scheduling, RoutinesStopOnDeactivationButNotWhenTheBehaviourIsDisabled) {
    probe->StartCoroutine(probe->Ticker());
    EXPECT_EQ(probe->ticks, 1) << "a routine runs at once up to its first wait";
    frames(30);
    EXPECT_EQ(probe->ticks, 2);
    probe->enabled(false);
    frames(30);
    EXPECT_EQ(probe->ticks, 3) << "disabling stops Update, not routines";
    probe->enabled(true);
    obj->SetActive(false);
    // Sixty frames inactive and sixty active again are each enough for two more ticks, so an
    // unchanged 3 shows that the routine neither ran on nor resumed.
    frames(60);
    obj->SetActive(true);
    frames(60);
    EXPECT_EQ(probe->ticks, 3) << "deactivation ended the routine";
    EXPECT_EQ(World::get().runningRoutines(), 0u);
}

TEST_F(Scheduling, TimeScaleZeroFreezesDelayedCallsAndWaits) {
    probe->Invoke("Hit", 0.2f);
    probe->StartCoroutine(probe->Ticker());
    Time::timeScale(0.0f);
    frames(300);
    EXPECT_EQ(probe->hits, 0);
    EXPECT_EQ(probe->ticks, 1);
    Time::timeScale(1.0f);
    // The frozen 300 frames must not count. From here the call needs 12 frames and the routine 30,
    // with one to spare.
    frames(31);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->ticks, 2);
}

TEST_F(Scheduling, RoutinesAwaitOperationsOtherRoutinesAndRealTime) {
    struct Op {
        // A routine can await a shared pointer to a type with isDone(). The pointer is copied into
        // the routine, so the operation lives as long as the wait does.
        bool done = false;
        bool isDone() const { return done; }
    };
    auto op = std::make_shared<Op>();
    std::vector<std::string> trace;
    // Static functions and not capturing lambdas: parameters are kept in the coroutine's frame,
    // while captures would die with the lambda object. The trace is held by reference and must
    // outlive the routine.
    struct Runner {
        static Coroutine inner(std::vector<std::string>& t) {
            co_await WaitForSeconds{0.1f};
            t.push_back("inner");
        }
        static Coroutine outer(std::shared_ptr<Op> op, std::vector<std::string>& t) {
            co_await op;
            t.push_back("op");
            co_await inner(t);
            t.push_back("after inner");
            co_await WaitForSecondsRealtime{0.5f};
            t.push_back("real");
        }
    };
    probe->StartCoroutine(Runner::outer(op, trace));
    frames(10);
    EXPECT_TRUE(trace.empty());
    op->done = true;
    frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"op"});
    // The inner wait of 0.1 seconds takes six frames, and the outer routine goes on only after the
    // inner one has ended.
    frames(7);
    EXPECT_EQ(trace.back(), "after inner");
    Time::timeScale(0.0f);
    frames(31);
    EXPECT_EQ(trace.back(), "real") << "real-time waits ignore the time scale";
}

TEST_F(Scheduling, StoppingARoutineFromInsideItselfIsSafe) {
    struct Self {
        static Coroutine run(Probe* p) {
            p->hits++;
            // This runs before the first wait, so the routine is ended while StartCoroutine is
            // still executing it. Its frame must survive until it suspends and then not be
            // resumed, or hits would become 101.
            p->gameObject()->SetActive(false); // ends this very routine
            co_await NextFrame{};
            p->hits += 100;
        }
    };
    probe->StartCoroutine(Self::run(probe));
    frames(3);
    EXPECT_EQ(probe->hits, 1);
}

TEST_F(Scheduling, MessagesReachReceiversAndOptionalOnesWithoutReceiverAreDropped) {
    GameObject* parent = GameObject::Create("Parent");
    auto* pp = parent->AddComponent<Probe>();
    obj->transform()->SetParent(parent->transform());
    GameObject* bare = GameObject::Create("Bare");

    obj->SendMessage("Damage", 2.5f);
    EXPECT_FLOAT_EQ(probe->amount, 2.5f);
    obj->SendMessageUpwards("Damage", 1);
    // Damage adds up: 2.5 plus 1 is 3.5 here, while the parent received only the second message
    // and holds 1.
    EXPECT_FLOAT_EQ(probe->amount, 3.5f) << "ints convert to float parameters";
    EXPECT_FLOAT_EQ(pp->amount, 1.0f);
    parent->BroadcastMessage("Hit");
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(pp->hits, 1);

    // Compared with a count taken beforehand, as the log may already hold such lines. The last
    // argument decides whether a message without a receiver is logged.
    auto before = Log::countContaining("has no receiver");
    bare->SendMessage("Damage", 1.0f, false);
    EXPECT_EQ(Log::countContaining("has no receiver"), before);
    bare->SendMessage("Damage", 1.0f, true);
    EXPECT_EQ(Log::countContaining("has no receiver"), before + 1);

    obj->SetActive(false);
    obj->SendMessage("Hit", {}, false);
    EXPECT_EQ(probe->hits, 1) << "inactive objects receive nothing";
}

} // namespace
} // namespace gs::test

namespace gs::test {
namespace {

TEST(CodecTest, ListsOfBoolsConvertLikeOtherLists) {
    // A vector of bools packs its elements into bits and hands out proxies, so code that takes a
    // reference to an element, as for other lists, does not work on it. Loading from JSON,
    // printing, parsing text and setting are each tried.
    std::vector<bool> flags;
    std::string err;
    LoadContext ctx;
    ASSERT_TRUE(Codec<std::vector<bool>>::load(flags, nlohmann::json::parse("[true, false, true]"), ctx, err)) << err;
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(formatValue(Codec<std::vector<bool>>::get(flags)), "[true, false, true]");
    Value parsed;
    ASSERT_TRUE(Codec<std::vector<bool>>::parse("[false, true]", parsed, err)) << err;
    ASSERT_TRUE(Codec<std::vector<bool>>::set(flags, parsed, err)) << err;
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Codec<std::vector<bool>>::load(flags, nlohmann::json::parse("[1, \"x\"]"), ctx, err));
}

} // namespace
} // namespace gs::test
