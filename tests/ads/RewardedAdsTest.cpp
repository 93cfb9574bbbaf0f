// What a watched video grants, by reward type, and the per-upgrade video counts of the shop's
// watch-to-unlock panels.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/WatchVideoToUnlock.h"
#include "frontend/RewardedAds.h"
#include "frontend/UpgradeManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "remote/ZAROConfigs.h"
#include "tests/support/ScratchStore.h"

namespace {

// Each test starts with an empty world, an empty log history and a freshly opened preference
// store. The table tests also call TearDown and SetUp by hand between cases, so both must work
// when run several times within one test.
class RewardedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Log::clearHistory();
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = store.open("rewards");
    }
    void TearDown() override {
        gs::World::get().reset();
        store.close();
    }

    // The configuration controller's toast box, without its start-up (the component stays
    // disabled, so it never downloads).
    gs::Text* toastBox() {
        gs::GameObject* z = gs::GameObject::Create("ZAROConfigs");
        ZAROConfigs* configs = z->AddComponent<ZAROConfigs>();
        configs->enabled(false);
        gs::GameObject* box = gs::GameObject::Create("ToastBox");
        gs::GameObject* label = gs::GameObject::Create("ToastText");
        label->transform()->SetParent(box->transform(), false);
        gs::Text* text = label->AddComponent<gs::Text>();
        // The box starts hidden, so a label that is later active in the hierarchy proves that the
        // reward raised the toast.
        box->SetActive(false);
        configs->toastBox = box;
        return text;
    }
    static gs::Text* countText() { return gs::GameObject::Create("VideosCount")->AddComponent<gs::Text>(); }
    static WatchVideoToUnlock* panel(int index, gs::Text* text) {
        gs::GameObject* g = gs::GameObject::Create("WatchVideoPanel");
        // The object stays inactive until the index and the text are set, because activation makes
        // the component read them. When this helper returns, the count is already in the text and
        // the panel is already WatchVideoToUnlock::instance.
        g->SetActive(false);
        WatchVideoToUnlock* w = g->AddComponent<WatchVideoToUnlock>();
        w->videoIndex = index;
        w->videosCountText = text;
        g->SetActive(true);
        return w;
    }

    ScratchStore store;
    std::filesystem::path dir;
};

TEST_F(RewardedAdsTest, EachRewardTypeGrantsWhatItSays) {
    struct Case {
        // Held as a plain int and cast later, so the table can also hold -1 as a type that grants
        // nothing.
        int type;
        int coins; // videoRewardCoins on the button
        int coinsAdded;
        const char* toast; // "" when none
    };
    const std::vector<Case> cases{
        {0, 50, 50, "50 Coins added Successfully."},
        {1, 50, 100, "100 Coins added Successfully."},
        {2, 50, 0, ""},
        {3, 50, 0, ""},
        {4, 50, 600, "600 Coins added Successfully."}, // the level's 300 once more, doubled: what the page shows
        {5, 50, 0, ""},
        {6, 50, 0, ""},
        {7, 50, 0, ""},
        {8, 50, 0, ""},
        {9, 50, 0, ""},
        {10, 50, 0, ""},
        {-1, 50, 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("reward type " + std::to_string(k.type));
        gs::Text* toast = toastBox();
        gs::Text* count = countText();
        WatchVideoToUnlock* unlock = panel(3, count);

        gs::GameObject* hudObj = gs::GameObject::Create("HUD");
        InGameUIHandler* hud = hudObj->AddComponent<InGameUIHandler>();
        hud->enabled(false);
        // Only type 4 draws on this figure; the other rows would show a wrong coin difference if
        // they did too.
        hud->_iTotalReward = 300;

        gs::GameObject* shopObj = gs::GameObject::Create("UpgradeManager");
        UpgradeManager* shop = shopObj->AddComponent<UpgradeManager>();
        shop->enabled(false);
        shop->mg_DoublePistolUI = gs::GameObject::Create("DoublePistolUI");
        shop->mi_UpgradeID = 1;
        shop->ms_UpgradeNames = {"Rifle", "Double pistols", "Sniper"}; // whatever the catalogue holds

        // A known starting balance lets the check below measure only what this reward added.
        StaticVariables::_iTotalCoins(1000);
        gs::GameObject* g = gs::GameObject::Create("Btn_Video");
        RewardedAds* r = g->AddComponent<RewardedAds>();
        r->rewardtype = RewardedAds::RewardType(k.type);
        r->videoRewardCoins = k.coins;
        // The success event is called directly, with no ad and no frame step, so the whole grant
        // has to happen inside this call.
        r->VideoCompleteSuccessEvent();

        EXPECT_EQ(StaticVariables::_iTotalCoins() - 1000, k.coinsAdded);
        // An empty expected toast means the box must still be hidden and its label still blank.
        EXPECT_EQ(toast->gameObject()->activeInHierarchy(), *k.toast != '\0');
        EXPECT_EQ(toast->text(), k.toast);
        // The panel is on index 3 of the default counts 0234343434, where the digit is 4. Type 5
        // takes one off and shows 3; every other type must leave it alone.
        EXPECT_EQ(count->text(), k.type == 5 ? "3" : "4");
        // Type 6 moves the selected upgrade from 1 to 2 and hides the double pistol object, which
        // starts out active.
        EXPECT_EQ(shop->mi_UpgradeID, k.type == 6 ? 2 : 1);
        EXPECT_EQ(shop->mg_DoublePistolUI->activeSelf(), k.type != 6);
        if (k.type == 4) {
            // Type 4 overwrites the button's own 50 with the level's 300, and doubling that gives
            // the 600 coins added.
            EXPECT_EQ(r->videoRewardCoins, 300);
        }
        const bool nothing = k.type == 7 || k.type == 8 || k.type == 9 || k.type == 10 || k.type == -1;
        // An exact count catches a message logged twice. It relies on SetUp having cleared the
        // history for this case.
        EXPECT_EQ(gs::Log::countContaining("nothing...Give the reward type to get reward"), nothing ? 1u : 0u);
        (void)unlock;
        // Without a fresh world and store, the objects, the log line and the lowered count of one
        // case would leak into the next.
        TearDown();
        SetUp();
    }
}

TEST_F(RewardedAdsTest, WatchToUnlockCountsDownOneUpgrade) {
    struct Case {
        const char* stored; // nullptr: the key is absent
        int index;
        const char* shownFirst;
        const char* shownAfter;
        const char* storedAfter;
    };
    const std::vector<Case> cases{
        {nullptr, 3, "4", "3", "0233343434"},
        {nullptr, 0, "0", "0", "0234343434"},
        {"0234x43434", 4, "-1", "-1", "0234x43434"}, // not a digit: nothing counted, nothing stored
        {"0234343434", 1, "2", "1", "0134343434"},
        {"0234343434", 12, "", "", "0234343434"}, // outside the text: shows and counts nothing
        {"02", 9, "", "", "02"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.stored ? k.stored : "(absent)") + " index " + std::to_string(k.index));
        // Must be stored before the panel is made, since the first count is shown as the panel
        // becomes active.
        if (k.stored) gs::Prefs::SetString(WatchVideoToUnlock::kKey, k.stored);
        gs::Text* text = countText();
        WatchVideoToUnlock* w = panel(k.index, text);
        EXPECT_EQ(WatchVideoToUnlock::instance.get(), w);
        EXPECT_EQ(text->text(), k.shownFirst);
        w->WatchVideoSuccessEvent();
        EXPECT_EQ(text->text(), k.shownAfter);
        EXPECT_EQ(gs::Prefs::GetString(WatchVideoToUnlock::kKey), k.storedAfter);
        TearDown();
        SetUp();
    }
}

TEST_F(RewardedAdsTest, WatchToUnlockCountStopsAtZero) {
    gs::Prefs::SetString(WatchVideoToUnlock::kKey, "0200000000");
    gs::Text* text = countText();
    WatchVideoToUnlock* w = panel(1, text);
    // Index 1 starts at 2, so the third video finds nothing left. The digit neither wraps to 9 nor
    // borrows from its neighbours, and the stored text ends as ten zeros.
    for (const char* expected : {"1", "0", "0"}) {
        w->WatchVideoSuccessEvent();
        EXPECT_EQ(text->text(), expected);
    }
    EXPECT_EQ(gs::Prefs::GetString(WatchVideoToUnlock::kKey), "0000000000");
}

// On a shop page with several unlock panels, the watched video counts for the panel whose
// button was pressed, not for the panel enabled last.
TEST_F(RewardedAdsTest, WatchedVideoCountsForThePressedPanel) {
    gs::Text* countA = countText();
    gs::Text* countB = countText();
    WatchVideoToUnlock* a = panel(1, countA);
    WatchVideoToUnlock* b = panel(3, countB);
    auto button = [](WatchVideoToUnlock* p) {
        gs::GameObject* g = gs::GameObject::Create("Btn_Watch");
        // Being a child of the panel is the only link made here between a button and its panel; no
        // field is set for it.
        g->transform()->SetParent(p->transform(), false);
        RewardedAds* r = g->AddComponent<RewardedAds>();
        r->rewardtype = RewardedAds::RewardType::watchVideoToUnlockUpgrade;
        return r;
    };
    RewardedAds* onA = button(a);
    button(b);
    // Panel b was enabled last and holds the shared instance. A reward paid through that instance
    // would lower index 3 instead of index 1.
    ASSERT_EQ(WatchVideoToUnlock::instance.get(), b);
    onA->ShowRewardedAds(); // no ad controller here: only the choice of what gets paid
    // Showing the ad has to record the pressed button, because the success event is then raised
    // through this instance.
    ASSERT_EQ(RewardedAds::instance.get(), onA);
    RewardedAds::instance->VideoCompleteSuccessEvent();
    // From 0234343434, index 1 drops from 2 to 1 while index 3 keeps its 4, so only the second
    // digit of the stored text changes.
    EXPECT_EQ(countA->text(), "1");
    EXPECT_EQ(countB->text(), "4");
    EXPECT_EQ(gs::Prefs::GetString(WatchVideoToUnlock::kKey), "0134343434");
}

} // namespace
