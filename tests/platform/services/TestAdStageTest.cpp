/*
 * Drives a TestAdStage by hand, without a real clock: update() is given the seconds that passed,
 * so each test chooses exactly when a deadline is crossed. What the stage does is observed in two
 * ways, through the calls a mock presenter receives and through the three callbacks handed to
 * openFullScreen, in the order clicked, reward, closed. Timings are set before an ad is opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/TestAdStage.h"

namespace gs {
namespace {

using ::testing::_;
using ::testing::Field;
using ::testing::InSequence;

class MockPresenter : public TestAdPresenter {
public:
    MOCK_METHOD(void, bannerShown, (const TestAdBanner&), (override));
    MOCK_METHOD(void, bannerHidden, (int), (override));
    MOCK_METHOD(void, fullScreenShown, (const TestAdFullScreen&), (override));
    MOCK_METHOD(void, fullScreenUpdated, (const TestAdFullScreen&), (override));
    MOCK_METHOD(void, fullScreenHidden, (), (override));
};

TEST(TestAdStage, ThePresenterHearsBannersAndFullScreenAds) {
    TestAdStage stage;
    ::testing::NiceMock<MockPresenter> ui;
    stage.setTimings(2.0, 5.0);
    stage.setPresenter(&ui);

    TestAdBanner b;
    b.label = "Test ad: strip";
    const int id = stage.addBanner(b);
    {
        // Hiding must come after showing. Each expectation also stands for exactly one call, so
        // the repeated showBanner below would fail the test if it were passed on.
        InSequence order;
        EXPECT_CALL(ui, bannerShown(Field(&TestAdBanner::label, "Test ad: strip")));
        EXPECT_CALL(ui, bannerHidden(id));
    }
    stage.showBanner(id);
    stage.showBanner(id); // already shown: told once
    stage.removeBanner(id);

    TestAdFullScreen ad;
    ad.kind = TestAdKind::Interstitial;
    ad.label = "Test ad: interstitial";
    EXPECT_CALL(ui, fullScreenShown(Field(&TestAdFullScreen::closeAvailable, false)));
    // gmock tries the newest matching expectation first. Updates with closeAvailable true
    // therefore count towards the next line, and the others fall back to this catch-all; in the
    // opposite order the catch-all would take them all.
    EXPECT_CALL(ui, fullScreenUpdated(_)).Times(::testing::AnyNumber());
    EXPECT_CALL(ui, fullScreenUpdated(Field(&TestAdFullScreen::closeAvailable, true))).Times(::testing::AtLeast(1));
    EXPECT_CALL(ui, fullScreenHidden());
    int closed = 0;
    ASSERT_TRUE(stage.openFullScreen(ad, {{}, {}, [&] { ++closed; }}));
    // One full-screen ad at a time: a second open is refused while the first is up.
    EXPECT_FALSE(stage.openFullScreen(ad, {}));
    // 150 steps of 1/60 s make 2.5 s, past the 2.0 s after which the close button becomes
    // available.
    for (int i = 0; i < 150; ++i) stage.update(1.0 / 60.0);
    EXPECT_TRUE(stage.pressClose());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(stage.pressClose());
}

TEST(TestAdStage, RewardedCountdownEarnsThenCloses) {
    TestAdStage stage;
    stage.setTimings(2.0, 5.0);
    std::vector<std::string> seen;
    TestAdFullScreen ad;
    ad.kind = TestAdKind::Rewarded;
    stage.openFullScreen(
        ad, {[&] { seen.push_back("clicked"); }, [&] { seen.push_back("reward"); }, [&] { seen.push_back("closed"); }});
    // Half of the 5.0 s countdown, so 2.5 s remain; the second equal step brings it to zero, which
    // grants the reward and then closes the ad without a press.
    stage.update(2.5);
    EXPECT_DOUBLE_EQ(stage.fullScreen()->countdown, 2.5);
    stage.pressAd();
    stage.update(2.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "reward", "closed"}));
    EXPECT_FALSE(stage.fullScreen());
}

TEST(TestAdStage, InterstitialMayCloseItselfForHeadlessRuns) {
    TestAdStage stage;
    // The third timing closes the ad by itself: at 2.9 s it is still open, at 3.1 s it has passed
    // 3.0 and closed once.
    stage.setTimings(2.0, 5.0, 3.0);
    int closed = 0;
    stage.openFullScreen(TestAdFullScreen{}, {{}, {}, [&] { ++closed; }});
    stage.update(2.9);
    EXPECT_EQ(closed, 0);
    stage.update(0.2);
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace gs
