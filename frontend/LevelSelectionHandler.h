#pragma once
// The level selection page: the 20 Career levels on a strip, whether the shown level is open and
// what it pays, its start button (which opens the upgrade screen, not the level), and the three
// consumables for coins.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LevelSelectionHandler : public gs::Behaviour {
    GS_COMPONENT(LevelSelectionHandler, gs::Behaviour)
public:
    enum class e_ConsumableType : int { Granede = 0, Health = 1, SlowMo = 2 };

    inline static gs::Ref<LevelSelectionHandler> _instance;

    static constexpr int kGrenadePrice = 1000;
    static constexpr int kHealthPrice = 1500;
    static constexpr int kSlowMoPrice = 2000;
    // What the strip promises per level number: what the level-complete page pays for the level
    // itself (head shots pay on top), so the two figures a player compares agree.
    static constexpr int kRewardPerLevel = 215;

    int _iUnlockedLevels = 1;
    int _iLevelID = 1;
    int _iGranedeCount = 0, _iHealthCount = 0, _iSlowMoCount = 0;
    std::vector<gs::Ref<gs::GameObject>> allLevelsObj;
    gs::Ref<gs::Image> im_Level;
    // The picture of each level, entry n - 1 for level n (shown in im_Level).
    std::vector<std::shared_ptr<gs::Sprite>> spr_LevelPictures;
    std::shared_ptr<gs::Sprite> redBtn, yellowBtn;
    gs::Ref<gs::Text> Text_MissionDetails;
    gs::Ref<gs::Text> Text_LevelStatus;
    gs::Ref<gs::Text> Text_LevelReward;
    gs::Ref<gs::Text> Text_GranedeCount, Text_HealthCount, Text_SlowMoCount;
    gs::Ref<gs::Button> Btn_Next, Btn_Prev;
    gs::Ref<gs::GameObject> content;
    e_ConsumableType m_ConsumableType = e_ConsumableType::Granede;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnBtnClick(std::string name);
    void NextBtnCLicked();
    void PrevBtnCLicked();
    void LevelIconClicked(int lvlNum);
    void Check_LevelProperties();
    void ShowLatestLevelUnlocked();
    void UpdateLvlReward(int value);

    // The stored unlocked-level count as the page uses it: 1..20, with a log line when the
    // stored value is outside.
    static int unlockedLevels();
    // The stored count of unlocked levels kept to 1-20, without a log line (read every frame).
    static int clampedUnlockedLevels();

private:
    void buy(e_ConsumableType kind);
    void moveStrip();
    int lastPicture_ = -1;
};

GS_ENUM_NAMES(LevelSelectionHandler::e_ConsumableType, {"Granede", 0}, {"Health", 1}, {"SlowMo", 2})
