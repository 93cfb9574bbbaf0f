// The small pages: agreement ticks, rate stars, the exit page's buttons, and the reminders
// scheduled when the app goes to the background.

#include "RemoteFixture.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "remote/ExitPage.h"
#include "remote/RatePopup.h"
#include "remote/UserAgreement.h"
#include "remote/ZaroNotifications.h"

namespace gs::test {
namespace {

// The empty subclass gives these tests a suite of their own, so RemoteTest's suite hooks create
// one server before the first of them and delete it after the last.
class PagesTest : public RemoteTest {};

TEST_F(PagesTest, AgreementTicksToggleAndAcceptanceIgnoresThem) {
    // The controller has to come first: page() and shown() look names up in the map that
    // makeController() fills, and throw on a missing one.
    makeController()->enabled(false);
    GameObject* pageObj = page("UserAgreementPage");
    GameObject* pp = GameObject::Create("PPTick");
    GameObject* ua = GameObject::Create("UATick");
    pp->transform()->SetParent(pageObj->transform());
    ua->transform()->SetParent(pageObj->transform());
    pageObj->SetActive(true);
    UserAgreement* a = pageObj->AddComponent<UserAgreement>();
    a->PPTick = pp;
    a->UATick = ua;

    std::vector<bool> seen;
    for (int i = 0; i < 3; ++i) {
        a->Checkbox_PP();
        seen.push_back(pp->activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false})) << "the first press hides the tick the scene shows";
    a->Checkbox_UA();
    EXPECT_FALSE(ua->activeSelf());
    // Both ticks are hidden here, PPTick after three presses and UATick after one, so the stored
    // answer shows that accepting does not depend on them.
    a->GuestBtnClicked();
    EXPECT_EQ(Prefs::GetString("useragreement"), "true");
    EXPECT_FALSE(pageObj->activeSelf());
    EXPECT_TRUE(shown("WelcomeBonusPopup"));

    // Declining leaves the game, and the next start asks again.
    Prefs::DeleteKey("useragreement");
    // Checked before the press, so the request seen afterwards can only come from declining. The
    // flag is static and the fixture's SetUp and TearDown make no clearQuit() call, so the test
    // clears it itself.
    EXPECT_FALSE(AppState::quitRequested());
    a->CloseBtnCLicked();
    EXPECT_TRUE(AppState::quitRequested());
    AppState::clearQuit();
}

TEST_F(PagesTest, StarsFillUpToTheChoiceAndPickTheButton) {
    GameObject* popup = GameObject::Create("RatePopup");
    RatePopup* r = popup->AddComponent<RatePopup>();
    std::vector<GameObject*> filled;
    for (int i = 0; i < 5; ++i) {
        GameObject* star = GameObject::Create("Star" + std::to_string(i + 1));
        star->transform()->SetParent(popup->transform());
        GameObject* f = GameObject::Create("Filled");
        f->transform()->SetParent(star->transform());
        f->SetActive(false);
        filled.push_back(f);
        r->stars.push_back(star);
    }
    r->rateBtn = GameObject::Create("Btn_Rate");
    r->ThankyouBtn = GameObject::Create("Btn_Thankyou");
    // Packs the five filled flags into one decimal number with the first star as the leading
    // digit: three filled stars give 11100, none gives 0.
    auto stars = [&] {
        int n = 0;
        for (GameObject* f : filled) n = n * 10 + f->activeSelf();
        return n;
    };
    struct Case {
        int value, filledPattern;
        bool thanks;
    };
    // The values go down as well as up: 1 after 5 has to switch four stars off again, not just
    // fill one. The thank-you button goes with 1 and 3, the rate button with 4 and 5, and the
    // other one must be hidden each time.
    for (Case k : {Case{3, 11100, true}, Case{5, 11111, false}, Case{1, 10000, true}, Case{4, 11110, false}}) {
        r->StarsClicked(k.value);
        EXPECT_EQ(stars(), k.filledPattern) << k.value;
        EXPECT_EQ(r->ThankyouBtn->activeSelf(), k.thanks) << k.value;
        EXPECT_EQ(r->rateBtn->activeSelf(), !k.thanks) << k.value;
    }
    // The last choice left 11110. activeSelf() reads an object's own flag, so hiding the parent
    // alone would still give that number; 0 means the filled stars were switched off themselves.
    popup->SetActive(false);
    EXPECT_EQ(stars(), 0) << "closing clears the stars";
}

TEST_F(PagesTest, ExitPageButtons) {
    makeController()->enabled(false);
    GameObject* with = page("ExitWithInternet");
    with->SetActive(true);
    ExitPage* e = with->AddComponent<ExitPage>();
    e->exitWithInternetPopup = with;
    e->exitwithoutInternetPopup = page("ExitNoInternet");
    run(0.05);
    EXPECT_EQ(ExitPage::_instance.get(), e);
    // The link is set after the page has started, so the press passes only if Game2Clicked() uses
    // the controller's current value and not a copy taken at start.
    ZAROConfigs::instance->ExitAdImgLink2 = "market://details?id=exit2";
    e->Game2Clicked();
    EXPECT_EQ(Links::lastOpened(), "market://details?id=exit2");
    e->ExitWithInternet_NoBtnClicked();
    EXPECT_FALSE(with->activeSelf());
    EXPECT_FALSE(AppState::quitRequested());
    e->Yes();
    EXPECT_TRUE(AppState::quitRequested());
    AppState::clearQuit();
}

TEST_F(PagesTest, TwoTripsToTheBackgroundLeaveOneSeriesOfReminders) {
    LocalNotifications& package = LocalNotifications::instance();
    package.cancelAll();
    GameObject* g = GameObject::Create("Notifications");
    ZaroNotifications* n = g->AddComponent<ZaroNotifications>();
    n->notifString = {"first text", "second text", "third text"};
    n->openText = GameObject::Create("OpenText")->AddComponent<Text>();
    package.setOpeningData("first text");
    run(0.05); // Start: pending cancelled, the opening data shown
    EXPECT_EQ(n->openText->text(), "first text");

    World::get().broadcastFocus(false);
    auto first = package.pending();
    // One entry at 6 h, one at 12 h and 2376 / 24 = 99 daily ones make 101.
    ASSERT_EQ(first.size(), 101u);
    EXPECT_EQ(first[0].text, "first text") << "the first series starts with the first entry";
    EXPECT_EQ(first[1].text, "first text");
    // Copied now because the next loss of focus may choose a new index, while the second series is
    // expected to open with the one chosen here.
    const int lastChosen = n->randString;
    // Delays of 6 h, 12 h, then every 24 h up to 2376 h (the wall clock may tick once between).
    const auto span = first.back().due - first.front().due;
    EXPECT_NEAR(double(span), (2376 - 6) * 3600.0, 1.0);
    EXPECT_NEAR(double(first[1].due - first[0].due), 6 * 3600.0, 1.0);
    for (const LocalNotification& p : first) {
        EXPECT_EQ(p.title, "Graveshift");
        EXPECT_EQ(p.data, p.text);
        EXPECT_EQ(p.smallIcon, "smallicon");
        EXPECT_EQ(p.largeIcon, "largeicon");
    }

    // Coming back empties the queue. Without that, the second trip would add its entries to the
    // first series and leave 202.
    World::get().broadcastFocus(true);
    EXPECT_TRUE(package.pending().empty());
    World::get().broadcastFocus(false);
    auto second = package.pending();
    ASSERT_EQ(second.size(), 101u) << "exactly one series";
    EXPECT_EQ(second[0].text, n->notifString[std::size_t(lastChosen)]);
    EXPECT_EQ(second[1].text, n->notifString[std::size_t(lastChosen)]);

    // The toast is the callback's, and only for the first entry.
    makeController()->enabled(false);
    n->NotificationCallback();
    EXPECT_TRUE(shown("ToastBox"));
    package.cancelAll();
}

} // namespace
} // namespace gs::test
