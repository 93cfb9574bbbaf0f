#pragma once
// A rewarded-video button: says what a watched video grants. Pressing it makes this component
// the one that is paid (so the player gets what the pressed button offers, even on a screen
// with several rewarded buttons) and asks the ad controller to show a rewarded video; when the
// network reports the reward earned, the ad controller announces it through the payer this
// component hands in on waking, which calls VideoCompleteSuccessEvent on `instance`. The button
// is greyed while no rewarded video is ready.
//
// In a scene: a Button whose onClick calls RewardedAds.ShowRewardedAds, with
//   {"type": "RewardedAds", "fields": {"rewardtype": "doublesCoins", "videoRewardCoins": 50}}

#include <string>

#include "platform/core/Reflection.h"

class RewardedAds : public gs::Behaviour {
    GS_COMPONENT(RewardedAds, gs::Behaviour)
public:
    enum class RewardType : int {
        coins = 0,
        doublesCoins = 1,
        getfullnitro = 2,
        extraLives = 3,
        lcFourTimesScore = 4,
        watchVideoToUnlockUpgrade = 5,
        getAk47Gun = 6,
        getGrenedeItem = 7,
        getHealthKitItem = 8,
        getSlowMotionItem = 9,
    };

    // The component registered last, or the one whose button was pressed last.
    inline static gs::Ref<RewardedAds> instance;

    RewardType rewardtype = RewardType::coins;
    int videoRewardCoins = 0;

    void Awake() override;
    void Update() override;

    void ShowRewardedAds();
    void VideoCompleteSuccessEvent();

    // The toast text for an amount of coins: "<amount> Coins added Successfully.".
    static std::string ToastText(int amount);
};

GS_ENUM_NAMES(RewardedAds::RewardType, {"coins", 0}, {"doublesCoins", 1}, {"getfullnitro", 2}, {"extraLives", 3},
              {"lcFourTimesScore", 4}, {"watchVideoToUnlockUpgrade", 5}, {"getAk47Gun", 6}, {"getGrenedeItem", 7},
              {"getHealthKitItem", 8}, {"getSlowMotionItem", 9})
