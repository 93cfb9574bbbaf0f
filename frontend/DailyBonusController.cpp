/*
 * Offers a coin reward per day, shows it in a popup and pays it. Three stored settings carry the
 * state between runs: the time of the last collection, the day last offered and whether it was
 * taken. Awake fills in the missing ones, then CheckDailyBonus compares them with the clock, sets
 * BonusAt_Day and schedules ShowBonus, which lights that day's button. CollecctBonus pays for
 * BonusAt_Day and restarts the clock, so a check has to come before it.
 */
#include "frontend/DailyBonusController.h"

#include <algorithm>
#include <charconv>

#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/WallClock.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(DailyBonusController)

void DailyBonusController::Reflect(gs::TypeBuilder<DailyBonusController>& t) {
    using D = DailyBonusController;
    t.field("DailyBonusObj", &D::DailyBonusObj)
        .field("DelayForShowBonus", &D::DelayForShowBonus)
        .field("Rewards1", &D::Rewards1)
        .field("BtnCollect", &D::BtnCollect)
        .field("Text_Bonus", &D::Text_Bonus)
        .field("DayBonusImage", &D::DayBonusImage)
        .field("TomorrowBanner", &D::TomorrowBanner)
        .field("IsTmrwBannerNeed", &D::IsTmrwBannerNeed)
        .field("BgSprite", &D::BgSprite)
        .field("bonusTakenColor", &D::bonusTakenColor)
        .field("DailyRewardCaimedBonus", &D::DailyRewardCaimedBonus)
        .field("DailyRewardClaimedText", &D::DailyRewardClaimedText)
        .field("BonusAt_Day", &D::BonusAt_Day)
        .field("BonusAt_PreviousDay", &D::BonusAt_PreviousDay)
        .field("Diff_Days", &D::Diff_Days)
        .method("CheckDailyBonus", &D::CheckDailyBonus)
        .method("CollecctBonus", &D::CollecctBonus)
        .method("DR_ClaimedBtnClicked", &D::DR_ClaimedBtnClicked)
        .method("VideoSuccess2XDailyBonus", &D::VideoSuccess2XDailyBonus)
        .method("BtnAct_Share", &D::BtnAct_Share)
        .method("Set_BonuseText", &D::Set_BonuseText)
        .method("ShowBonus", &D::ShowBonus);
}

namespace {

constexpr int kRewardToastWord = 230; // "Congratulations you Got Daily Reward of {0} Coins!"

// Stores the packed form of the local time as decimal text. lastCollection undoes both steps, so
// the two must change together.
void storeNow() {
    gs::Prefs::SetString(DailyBonusController::LastDayTime,
                         std::to_string(gs::WallClock::toBinary(gs::WallClock::nowLocalTicks())));
}

// The last collection time as local ticks. A stored text that is not a number is taken as now
// (the day starts afresh), stored back, and logged once.
std::int64_t lastCollection() {
    const std::string s = gs::Prefs::GetString(DailyBonusController::LastDayTime);
    std::int64_t packed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), packed);
    // The whole text has to be a number: "123x" parses as 123 but stops before the x, so it is
    // refused too.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
        gs::Log::warning("daily", "---- stored LastDayTimeA \"" + s.substr(0, 40) + "\" is not a time; reads as now");
        storeNow();
        return gs::WallClock::nowLocalTicks();
    }
    return gs::WallClock::fromBinary(packed);
}

// Without the controller the message is only logged and the caller carries on.
void toast(const std::string& text) {
    if (ZAROConfigs::instance)
        ZAROConfigs::instance->ShowToast(text);
    else
        gs::Log::error("daily", "---- the remote configuration controller is missing");
}

void tint(gs::Graphic* g, const glm::vec4& c) {
    if (g) g->color(c);
}

// Gives null for a null parent or an index past the end, so tintTile can walk down a tile that
// lacks some children.
gs::Transform* childAt(gs::Transform* t, std::size_t i) { return t && i < t->children().size() ? t->children()[i] : nullptr; }

} // namespace

void DailyBonusController::Awake() {
    myScript = this;
    // The hook captures nothing and looks up myScript when called, so it does nothing once
    // OnDestroy has cleared the pointer.
    ZAROConfigs::openDailyBonus = [] {
        if (myScript) myScript->CheckDailyBonus();
    };
    // Only missing keys are written, so progress survives a restart. The flag must be exactly
    // "false", since the check takes other text as already collected.
    if (!gs::Prefs::HasKey(LastDayTime)) storeNow();
    if (!gs::Prefs::HasKey(BonusTaken)) gs::Prefs::SetString(BonusTaken, "false");
    for (auto& b : BtnCollect)
        if (b) b->SetActive(false);
}

void DailyBonusController::OnDestroy() {
    // A newer instance may have put itself here in its own Awake; it must not be cleared by the
    // old one going away.
    if (myScript.get() == this) myScript = nullptr;
}

void DailyBonusController::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
}

// Returns true when a popup has been scheduled, false when the current day's bonus is already
// collected.
bool DailyBonusController::CheckDailyBonus() {
    const std::int64_t diff = gs::WallClock::nowLocalTicks() - lastCollection();
    // Counts full day lengths since the stored time, not midnights: 23 hours give 0 and 47 hours
    // give 1. A clock set back gives 0 or less and is handled as the same day.
    Diff_Days = int(diff / gs::WallClock::kTicksPerDay); // truncated toward zero
    std::string message;
    if (gs::Prefs::HasKey(PreviousBonusC)) {
        int p = gs::Prefs::GetInt(PreviousBonusC, 1);
        // A stored day below 1 means no day offered yet: the next day is day 1, and so is a
        // missed one (there is no day 0 to offer again).
        if (p < 0) {
            gs::Log::warning("daily", "---- stored PreviousBonusCC " + std::to_string(p) + " is not a day; reads as 0");
            p = 0;
        }
        BonusAt_PreviousDay = p;
        int day = std::max(p, 1);
        if (Diff_Days < 1) {
            if (gs::Prefs::GetString(BonusTaken) != "false") {
                gs::Log::info("daily", "Bonus Already Taken");
                return false;
            }
            message = "Bonus At Missed Day";
        } else {
            // One check moves on by a single day however long the gap: after day 3 comes day 4,
            // whether 1 or 10 days passed.
            day = StaticVariables::SaturatingAdd(p, 1);
            message = "Bonus AT Normal Day";
        }
        // The day is saved when it is offered; collecting it later changes only the flag and the
        // time.
        BonusAt_Day = day;
        gs::Prefs::SetInt(PreviousBonusC, day);
        gs::Prefs::SetString(BonusTaken, "false");
    } else {
        gs::Prefs::SetInt(PreviousBonusC, 1);
        BonusAt_Day = 1;
        message = "Bonus AT FirstTime";
    }
    Invoke("ShowBonus", DelayForShowBonus);
    gs::Log::info("daily", message);
    return true;
}

// Days past the table pay its last entry: with 7 rewards, day 9 reads index 6. The empty case must
// leave first, as clamp needs a low bound no greater than the high one.
int DailyBonusController::rewardForDay(int d) const {
    if (Rewards1.empty()) return 0;
    const int D = int(Rewards1.size());
    return Rewards1[std::size_t(std::clamp(d, 1, D) - 1)];
}

void DailyBonusController::ShowBonus() {
    if (DailyBonusObj) {
        DailyBonusObj->SetActive(true);
        // Only x and y grow; z keeps its present value.
        gs::Tween::ScaleTo(DailyBonusObj.get(), glm::vec3(1.f, 1.f, DailyBonusObj->transform()->localScale().z),
                           {.time = 0.25f, .easetype = gs::EaseType::linear});
    }
    const int D = int(BtnCollect.size());
    if (D == 0) return;
    const int d = BonusAt_Day;
    // Turns the day, counted from 1, into an index that stays on the last button: with 7 buttons,
    // day 3 gives 2, and days 7 and 12 give 6.
    const int index = d < D ? std::max(d, 1) - 1 : D - 1;
    // Both switches are needed: Awake hid the button, and an earlier collection may have left it
    // disabled.
    if (auto& b = BtnCollect[std::size_t(index)]) {
        if (auto* btn = b->GetComponent<gs::Button>()) btn->interactable(true);
        b->SetActive(true);
    }
    Set_BonuseText(index);
}

// Expects a text as child 0 and another as child 1, whose own second child is an image. Absent
// parts and indices out of range are skipped.
void DailyBonusController::tintTile(int i) {
    if (i < 0 || i >= int(DayBonusImage.size()) || !DayBonusImage[std::size_t(i)]) return;
    gs::Image* tile = DayBonusImage[std::size_t(i)].get();
    tint(tile, bonusTakenColor);
    gs::Transform* t = tile->transform();
    if (auto* c0 = childAt(t, 0)) tint(c0->gameObject()->GetComponent<gs::Text>(), bonusTakenColor);
    if (auto* c1 = childAt(t, 1)) {
        tint(c1->gameObject()->GetComponent<gs::Text>(), bonusTakenColor);
        if (auto* inner = childAt(c1, 1)) tint(inner->gameObject()->GetComponent<gs::Image>(), bonusTakenColor);
    }
}

// Here t counts from 0. With t = 2, text 2 is shown, tiles 0 and 1 are tinted as taken, and the
// banner of tile 3 is switched on if banners are wanted.
void DailyBonusController::Set_BonuseText(int t) {
    const int D = int(Text_Bonus.size());
    for (int i = 0; i < D; ++i) {
        const auto k = std::size_t(i);
        if (i == t && Text_Bonus[k]) {
            Text_Bonus[k]->gameObject()->SetActive(true);
            if (auto* p = Text_Bonus[k]->transform()->parent(); p && !BgSprite.empty())
                if (auto* img = p->gameObject()->GetComponent<gs::Image>()) img->sprite(BgSprite[0]);
        }
        if (IsTmrwBannerNeed && k < TomorrowBanner.size() && TomorrowBanner[k]) TomorrowBanner[k]->SetActive(i == t + 1);
        if (t > 0 && i < t) tintTile(i);
        if (Text_Bonus[k] && k < Rewards1.size()) Text_Bonus[k]->text(std::to_string(Rewards1[k]));
    }
}

void DailyBonusController::pay(int amount) {
    // The addition saturates, so a huge balance stops at the limit instead of overflowing.
    StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), amount));
}

void DailyBonusController::CollecctBonus() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    // The flag and the time are stored before the coins are added, so a stop in between cannot
    // leave a paid day open for collection. The new time also starts the wait for the next day.
    gs::Prefs::SetString(BonusTaken, "true");
    storeNow();
    const int D = int(Rewards1.size());
    const int d = BonusAt_Day;
    const int reward = rewardForDay(d);
    // Days before the last reward tint their tile; the last day and later ones announce the amount
    // instead. With 7 rewards, day 6 tints tile 5 and day 7 shows the toast.
    if (d < D) {
        tintTile(d - 1);
        pay(reward);
    } else {
        pay(reward);
        toast(gs::Localisation::instance().text(kRewardToastWord, std::to_string(reward)));
    }
    // Every collect button goes grey: the day is paid.
    for (auto& b : BtnCollect)
        if (b)
            if (auto* btn = b->GetComponent<gs::Button>()) btn->interactable(false);
    if (DailyRewardCaimedBonus) DailyRewardCaimedBonus->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    if (DailyRewardClaimedText) DailyRewardClaimedText->text(std::to_string(reward));
}

// Closes the popup and pays nothing; the amount is worked out again from BonusAt_Day for the
// message. The popup is shrunk but stays active, and ShowBonus scales it up again.
void DailyBonusController::DR_ClaimedBtnClicked() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    if (DailyBonusObj)
        gs::Tween::ScaleTo(DailyBonusObj.get(), glm::vec3(0.f, 0.f, DailyBonusObj->transform()->localScale().z),
                           {.time = 0.1f, .easetype = gs::EaseType::linear});
    if (DailyRewardCaimedBonus) DailyRewardCaimedBonus->SetActive(false);
    toast(gs::Localisation::instance().text(kRewardToastWord, std::to_string(rewardForDay(BonusAt_Day))));
}

void DailyBonusController::VideoSuccess2XDailyBonus() {}
void DailyBonusController::BtnAct_Share() {}
