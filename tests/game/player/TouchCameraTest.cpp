/*
 * Drives CameraControllesAssaults with queued touches, frame by frame, and checks both the drag it
 * adds up and the view that results. A finger that goes down on the joystick must not aim, so the
 * fixture builds an event system, a canvas and a joystick image for touches to hit. Drags show at
 * once in rotationX and rotationY, while the transform follows over later frames and settles at a
 * third of them. Tests of the drag therefore read the fields directly, and tests of the view let
 * time pass first.
 */
#include <gtest/gtest.h>

#include "game/player/CameraControllesAssaults.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class TouchCameraTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Everything left of x = 300 on a 1280 x 720 screen is the on-screen joystick.
        gs::Screen::setSize(1280, 720);
        gs::UiSystem::install();
        gs::EventSystem::ResetPointers();
        child("EventSystem")->AddComponent<gs::EventSystem>();
        auto* canvas = child("Canvas");
        canvas->AddComponent<gs::Canvas>();
        canvas->AddComponent<gs::GraphicRaycaster>();
        joystick = child("Joystick_Background", canvas);
        auto* r = joystick->AddComponent<gs::RectTransform>();
        r->sizeDelta({300.f, 720.f});
        // The canvas centre is x = 640, so the joystick's middle lies at 640 - 490 = 150 and its
        // width of 300 covers x = 0 to 300.
        r->anchoredPosition({-490.f, 0.f});
        joystick->AddComponent<gs::Image>();
        auto* camObj = child("MainCamera");
        cam = camObj->AddComponent<CameraControllesAssaults>();
        cam->_minYAngle = -30.f;
        cam->_maxYAngle = 30.f;
        frames(1);
    }
    void touch(int id, gs::TouchPhase phase, float x, float y) {
        // The event waits in the queue until the next frame, so one call is one step of a drag.
        gs::Input::QueueTouch(id, phase, {x, y});
        frames(1);
    }
    gs::GameObject* joystick = nullptr;
    CameraControllesAssaults* cam = nullptr;
};

TEST_F(TouchCameraTest, DragTurnsAQuarterDegreePerPixelAndPitchIsClamped) {
    touch(0, gs::TouchPhase::Began, 800, 300);
    touch(0, gs::TouchPhase::Moved, 840, 310);
    // f = 60, one finger: 1.5 x 0.5 per pixel.
    EXPECT_FLOAT_EQ(cam->rotationX, 30.f);
    EXPECT_FLOAT_EQ(cam->rotationY, 7.5f);
    // 190 pixels up would bring the pitch to 7.5 + 142.5 = 150, far past the limit of 30. It lands
    // at 33, a little beyond the limit, not on it.
    touch(0, gs::TouchPhase::Moved, 840, 500);
    EXPECT_FLOAT_EQ(cam->rotationY, 33.f); // _maxYAngle + 60/20
    // 400 pixels down asks for 33 - 300 = -267, and the lower limit answers with its own smaller
    // overshoot of 1.5.
    touch(0, gs::TouchPhase::Moved, 840, 100);
    EXPECT_FLOAT_EQ(cam->rotationY, -28.5f); // _minYAngle + 60/40
    touch(0, gs::TouchPhase::Ended, 840, 100);
    seconds(5.0);
    // Settled: pitch = (sway - rotationY) / 3, yaw = (rotationX + sway) / 3.
    glm::vec3 e = cam->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 28.5f / 3.f, 0.02f);
    EXPECT_NEAR(e.y, 10.f, 0.02f);
}

// The view stops where the finger stops: a fifth of a second after the drag it stands where it
// will rest, not still turning on.
TEST_F(TouchCameraTest, TheViewStopsWhereTheFingerStops) {
    touch(0, gs::TouchPhase::Began, 800, 300);
    // Eight steps of 10 pixels at 0.75 each give rotationX = 60, hence the 20 degrees of yaw.
    for (int x = 810; x <= 880; x += 10) touch(0, gs::TouchPhase::Moved, float(x), 300);
    touch(0, gs::TouchPhase::Ended, 880, 300);
    const float rest = cam->rotationX / 3.f; // 20 degrees of yaw
    seconds(0.2);
    const float soon = cam->transform()->localEulerAngles().y;
    EXPECT_NEAR(soon, rest, 0.05f * rest);
    seconds(2.0);
    EXPECT_NEAR(cam->transform()->localEulerAngles().y, soon, 0.2f);
}

TEST_F(TouchCameraTest, AFingerThatStartsOnTheJoystickNeverTurnsTheCamera) {
    touch(0, gs::TouchPhase::Began, 100, 100);
    EXPECT_EQ(cam->Ignorevalue, 0);
    touch(0, gs::TouchPhase::Moved, 200, 150);
    // Where the finger went down decides, not where it is now, so Ignorevalue holds its id until
    // it lifts.
    touch(0, gs::TouchPhase::Moved, 700, 300); // slid off the joystick
    EXPECT_FLOAT_EQ(cam->rotationX, 0.f);
    EXPECT_FLOAT_EQ(cam->rotationY, 0.f);
    touch(0, gs::TouchPhase::Ended, 700, 300);
    EXPECT_EQ(cam->Ignorevalue, -1);
    // Lifted: the next finger aims again.
    touch(0, gs::TouchPhase::Began, 700, 300);
    touch(0, gs::TouchPhase::Moved, 710, 300);
    EXPECT_FLOAT_EQ(cam->rotationX, 7.5f);
}

TEST_F(TouchCameraTest, TwoFingersCountDoubleAndNothingTurnsOutsidePlay) {
    touch(0, gs::TouchPhase::Began, 800, 300);
    touch(1, gs::TouchPhase::Began, 1000, 300);
    // Both moves are queued before a single frame so that they arrive together. Finger 0 travels
    // 10 pixels, finger 1 none: 10 x 0.75 x 2 = 15.
    gs::Input::QueueTouch(0, gs::TouchPhase::Moved, {810, 300});
    gs::Input::QueueTouch(1, gs::TouchPhase::Moved, {1000, 300});
    frames(1);
    EXPECT_FLOAT_EQ(cam->rotationX, 15.f);

    gm->m_GameState = GameManager::e_GameState::Pause;
    touch(0, gs::TouchPhase::Moved, 900, 300);
    EXPECT_FLOAT_EQ(cam->rotationX, 15.f);
}

TEST_F(TouchCameraTest, WithNoTouchesTheViewOnlySwaysSlightly) {
    seconds(3.0);
    glm::vec3 e = cam->transform()->localEulerAngles();
    // Turns 359.997 into -0.003, so the absolute value measures the distance from zero.
    auto wrap = [](float a) { return a > 180.f ? a - 360.f : a; };
    EXPECT_LE(std::abs(wrap(e.x)), 0.01f / 3.f + 1e-4f);
    EXPECT_LE(std::abs(wrap(e.y)), 0.01f / 3.f + 1e-4f);
}

} // namespace
