#pragma once
// The daily bonus: a ladder of days that pays coins once per day. Whether a bonus is due comes
// from three stored values; the check itself is asked for by the page actions of the remote
// configuration, never by the menu on its own.
//
// Days are 24-hour periods since the last collection, not calendar days, and the last collection
// time moves only when the player collects: a check a day or more after it advances the ladder
// by one at every check until the player collects. Stored data already relies on that.

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class DailyBonusController : public gs::Behaviour {
    GS_COMPONENT(DailyBonusController, gs::Behaviour)
public:
    inline static gs::Ref<DailyBonusController> myScript;

    // Key names of the stored values.
    inline static const std::string LastDayTime = "LastDayTimeA";
    inline static const std::string BonusTaken = "BonusTakenB";
    inline static const std::string PreviousBonusC = "PreviousBonusCC";

    gs::Ref<gs::GameObject> DailyBonusObj;
    float DelayForShowBonus = 0.5f;
    std::vector<int> Rewards1;
    std::vector<gs::Ref<gs::GameObject>> BtnCollect;
    std::vector<gs::Ref<gs::Text>> Text_Bonus;
    std::vector<gs::Ref<gs::Image>> DayBonusImage;
    std::vector<gs::Ref<gs::GameObject>> TomorrowBanner;
    bool IsTmrwBannerNeed = true;
    std::vector<std::shared_ptr<gs::Sprite>> BgSprite;
    glm::vec4 bonusTakenColor{0.45f, 0.45f, 0.45f, 1.0f};
    gs::Ref<gs::GameObject> DailyRewardCaimedBonus;
    gs::Ref<gs::Text> DailyRewardClaimedText;

    // Working values of one scene visit.
    int BonusAt_Day = 0;
    int BonusAt_PreviousDay = 0;
    int Diff_Days = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // True when a bonus is due; the panel then opens after DelayForShowBonus.
    bool CheckDailyBonus();
    void CollecctBonus();
    void DR_ClaimedBtnClicked();
    // Bound to buttons of the panel; they do nothing.
    void VideoSuccess2XDailyBonus();
    void BtnAct_Share();
    // Lays out the tiles for the 0-based day index.
    void Set_BonuseText(int day);
    void ShowBonus();

    // The reward paid for ladder day d (1-based): past the ladder's end, its last entry.
    int rewardForDay(int d) const;

private:
    void tintTile(int index);
    void pay(int amount);
};
