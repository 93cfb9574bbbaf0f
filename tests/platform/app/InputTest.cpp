/*
 * Drives the input layer with the same text commands the console takes and checks what game code
 * would poll. A command only queues an event; stepping the world applies it, so the tests run
 * commands, call frame() and then read Input. Phases, button edges and movement describe a single
 * frame and change at the next step. Input keeps its state in statics shared by all tests, which
 * is why the fixture resets it each time.
 */
#include <gtest/gtest.h>

#include "platform/app/Input.h"
#include "platform/core/Commands.h"
#include "platform/core/World.h"

using namespace gs;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        Input::Install();
        Input::Reset();
    }
    // The fatal assertion leaves just this helper: after a refused command the test is marked
    // failed but carries on with its next line.
    void run(const std::string& line) {
        auto r = Commands::run(line);
        ASSERT_TRUE(r.ok) << line << ": " << r.text;
    }
    void frame() { World::get().step(1.0f / 60.0f); }
};

TEST_F(InputTest, ScriptedDragGoesThroughEveryPhase) {
    run("touch down 1 100 200");
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 1);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    run("touch move 1 130 190");
    frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, glm::vec2(30, -10));

    frame(); // nothing new: the finger rests
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    run("touch up 1 140 190");
    frame();
    t = Input::GetTouch(0);
    // The lift also moved the finger, from 130 to 140, and the last frame still reports that step
    // of 10.
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, 0));

    // An ended touch stays listed for one frame so that polling code can see it, then it is
    // dropped.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsStillSeenAsBeganThenEnded) {
    run("touch down 2 10 10");
    // Both events are queued before any step. The release is held back to the next frame; applied
    // together, they would hide the tap from code that polls once a frame.
    run("touch up 2 10 10");
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerZeroIsTheMouse) {
    run("touch down 0 50 60");
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 60, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetButton("Fire1")); // left button

    run("touch move 0 60 60");
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from 50 to 60, and the axis gives that movement times 0.1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * 0.1f);
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f); // movement, not position

    run("touch up 0 60 60");
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MultiTouchKeepsFingersApart) {
    run("touch down 0 10 10");
    run("touch down 3 500 300");
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    run("touch move 3 520 300");
    frame();
    // GetTouch takes a position in the list, not a finger id: finger 3 sits at index 1 here.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);

    // Turning multi-touch off does not drop the two fingers already down; it refuses the new one.
    Input::multiTouchEnabled(false);
    run("touch down 4 1 1");
    frame();
    EXPECT_EQ(Input::touchCount(), 2) << "a third finger is ignored with multi-touch off";
}

TEST_F(InputTest, KeysAndNamedButtonsHaveEdgesForOneFrame) {
    run("key down space");
    frame();
    // The same press is visible by key code, by key name and through the button mapped to it.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey("space"));
    frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButton("Jump"));
    run("key up space");
    frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));

    // A named button pressed by name, and a press and release queued together.
    run("key down Reload");
    run("key up Reload");
    frame();
    // As with a quick tap, the release waits a frame so that the down edge is seen first.
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
    frame();
    EXPECT_TRUE(Input::GetButtonUp("Reload"));

    run("key down escape");
    frame();
    EXPECT_TRUE(Input::backKeyDown());
}

TEST_F(InputTest, AxesSmoothFromKeysAndHoldConsoleValues) {
    run("key down d");
    frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The raw axis jumps to 1 at once while the smoothed one climbs; it has arrived after half a
    // second more.
    float first = Input::GetAxis("Horizontal");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    run("key up d");
    // Queued together with the release of d, so the axis reverses within a single step.
    run("key down left"); // the arrow keys drive the same axis
    frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_LE(Input::GetAxis("Horizontal"), 0.0f) << "snap: reversing goes through zero at once";
    run("key up left");

    run("axis Vertical 0.5");
    frame();
    // The second frame shows that a console value holds, with no key down, instead of sinking back
    // to zero.
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
    run("axis Vertical 0");
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Input::SetVirtualAxis("Horizontal", -0.25f); // the joystick's path
    frame();
    // The exact value after one frame: a virtual axis is not smoothed as keys are.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
}

TEST_F(InputTest, ConsoleRefusesBadCommands) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"touch press 1 2 3", "expected down, move or up"},
        {"touch down x 2 3", "whole number"},
        {"touch down 1 2", "usage"},
        {"key down nosuchkey", "unknown key or button"},
        {"key hold a", "usage"},
        {"axis Nope 1", "unknown axis"},
        {"axis Horizontal fast", "must be a number"},
    };
    for (const auto& c : cases) {
        auto r = Commands::run(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        // The reason is matched as a fragment, so a message may be reworded around it. Refusal
        // comes back from the command itself, without a step.
        EXPECT_NE(r.text.find(c.reason), std::string::npos) << c.line << " -> " << r.text;
    }
}

TEST_F(InputTest, KeyMapFromDataAndItsFailures) {
    ASSERT_TRUE(Input::LoadKeyMapText(R"({"axes": [{"name": "Fly", "positive": ["q"]}]})", "test"));
    EXPECT_TRUE(Input::hasAxis("Fly"));
    // Loading replaces the whole map instead of merging: Jump worked before and is gone now.
    EXPECT_FALSE(Input::hasAxis("Jump"));
    // A broken map is refused and the one in force stays.
    EXPECT_FALSE(Input::LoadKeyMapText(R"({"axes": [{"name": "X", "positive": ["nokey"]}]})", "bad"));
    EXPECT_TRUE(Input::hasAxis("Fly"));
    // The shipped key map has every name the game reads.
    ASSERT_TRUE(Input::LoadKeyMap(std::string(GS_CONTENT_DIR) + "/config/input.json"));
    for (const char* n : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Jump", "Crouch", "Fire2", "Reload",
                          "ThrowGrenade", "Melee", "Aim"})
        EXPECT_TRUE(Input::hasAxis(n)) << n;
    // Names are accepted with or without a space and in either case; the commands above use "d"
    // and "space".
    EXPECT_EQ(Input::KeyFromName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(Input::KeyFromName("UpArrow"), KeyCode::UpArrow);
    EXPECT_EQ(Input::KeyFromName("Z"), KeyCode::Z);
}

} // namespace

namespace {

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
    run("touch down 5 10 10");
    run("key down w");
    frame();
    // Like other input, the cancel shows up at the next step: the touch is listed once more as
    // Canceled, so its owner can let go, and the held key gives a normal up edge.
    Input::CancelAll();
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // The raw axis drops in that same frame, so movement does not continue on a key whose release
    // never arrives.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
