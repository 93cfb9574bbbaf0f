/*
 * Checks the list of planned notifications: how they are stored, ordered, shown when due and
 * cancelled. A second object made on the same folder plays the next run of the game and reads what
 * flush or pump has written. The clock is a number in the fixture, and raising it is how time
 * passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"

namespace gs {
namespace {

// Gives each test an empty folder, named by process and test so that parallel runs don't meet in
// it.
class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gs-notif-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    LocalNotifications make() {
        // The clock reads now_ through the fixture at call time, so a later change reaches objects
        // already made. They must not outlive the fixture.
        return LocalNotifications(dir_, [this] { return now_; });
    }

    std::filesystem::path dir_;
    std::int64_t now_ = 1'700'000'000;
};

constexpr double kHour = 3600.0;

TEST_F(LocalNotificationsTest, SentNotificationsPersistAndInitialiseCancelsThem) {
    {
        LocalNotifications n = make();
        // Ids start at 1 and follow the order of sending, while pending is sorted by due time:
        // this one gets id 1 but is listed second.
        EXPECT_EQ(n.send("Graveshift", "later", 12 * kHour, "smallicon", "largeicon", "later"), 1);
        EXPECT_EQ(n.send("Graveshift", "sooner", 6 * kHour, "smallicon", "largeicon", "sooner"), 2);
        ASSERT_TRUE(n.flush());
    }
    LocalNotifications again = make();
    auto pending = again.pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "sooner"); // soonest first
    EXPECT_EQ(pending[0].due, now_ + 6 * 3600);
    EXPECT_EQ(pending[0].smallIcon, "smallicon");
    EXPECT_EQ(pending[0].largeIcon, "largeicon");
    EXPECT_EQ(pending[1].data, "later");
    // Ids go on from where the last run stopped.
    EXPECT_EQ(again.send("t", "x", 1, "", "", ""), 3);

    // Cancels the two stored notifications and the one just sent alike. The flush below carries
    // the empty list to the file for the next run.
    again.initialise(true);
    EXPECT_TRUE(again.pending().empty());
    again.flush();
    EXPECT_TRUE(make().pending().empty());
}

TEST_F(LocalNotificationsTest, InitialiseWithoutCancellingKeepsThem) {
    LocalNotifications n = make();
    n.send("t", "x", 10, "", "", "");
    n.initialise(false);
    EXPECT_EQ(n.pending().size(), 1u);
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceAndLeaveTheList) {
    LocalNotifications n = make();
    n.send("Graveshift", "first reminder", 60, "", "", "");
    n.send("Graveshift", "second reminder", 120, "", "", "");
    const std::size_t before = Log::countContaining("notification shown: Graveshift: first reminder");
    n.pump();
    EXPECT_EQ(n.pending().size(), 2u);
    // The first is due at exactly this second, which already counts as due. The second pump must
    // not show it again, and the one due 60 s later stays.
    now_ += 60;
    n.pump();
    n.pump();
    EXPECT_EQ(Log::countContaining("notification shown: Graveshift: first reminder"), before + 1);
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(make().pending().size(), 1u); // pump wrote the change
}

TEST_F(LocalNotificationsTest, OddDelaysAndTooManyNotifications) {
    LocalNotifications n = make();
    n.send("t", "negative", -5, "", "", "");
    n.send("t", "nan", std::nan(""), "", "", "");
    // 1e300 doesn't fit a 64-bit count of seconds, so the delay has to be limited before
    // conversion; the due time may not wrap into the past.
    n.send("t", "huge", 1e300, "", "", "");
    auto p = n.pending();
    EXPECT_EQ(p[0].due, now_);
    EXPECT_EQ(p[1].due, now_);
    EXPECT_GT(p[2].due, now_);
    while (n.pending().size() < LocalNotifications::kMaxPending) n.send("t", "x", 100, "", "", "");
    // A full list refuses with 0, which can't be mistaken for an id since those start at 1. The
    // loop above ends only because sends succeed up to the limit.
    EXPECT_EQ(n.send("t", "one too many", 100, "", "", ""), 0);
}

TEST_F(LocalNotificationsTest, DamagedFileStartsEmpty) {
    std::ofstream(dir_ / LocalNotifications::kFileName) << "{\"pending\": [ {\"id\": 1, \"due\": ";
    EXPECT_TRUE(make().pending().empty());
    // The first entry's id has the wrong type, which costs that entry alone. The second is long
    // overdue but still listed, since loading shows nothing.
    std::ofstream(dir_ / LocalNotifications::kFileName) << R"({"pending": [{"id": "x"}, {"id": 4, "due": 5, "text": "ok"}]})";
    auto p = make().pending();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "ok");
}

TEST_F(LocalNotificationsTest, OpeningDataIsEmptyUnlessSet) {
    LocalNotifications n = make();
    EXPECT_EQ(n.openingData(), "");
    n.setOpeningData("Your zombies miss you");
    EXPECT_EQ(n.openingData(), "Your zombies miss you");
}

} // namespace
} // namespace gs
