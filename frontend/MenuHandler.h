#pragma once
// The controller of the menu scene: which page opens, the page switches, the mode choice, the
// sound toggle, the rank panels and the way into the upgrade screen (which lives in the same
// scene). Level selection and the upgrade screen reach it through `_instance`.
//
// Page indices are shared with the results pages of the play scene: 0 main menu, 1 settings,
// 4 mode selection, 5 level selection; anything above 10 opens the title page.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/anim/PageAnimHandler.h"

class MenuHandler : public gs::Behaviour {
    GS_COMPONENT(MenuHandler, gs::Behaviour)
public:
    inline static gs::Ref<MenuHandler> _instance;
    // Stored count of unlocked levels the rank last took into account (the rank improves once
    // per new even count).
    static constexpr const char* kRankLevelsKey = "RankLevelsCounted";

    gs::Ref<gs::GameObject> mg_TitlePage;
    std::vector<gs::Ref<PageAnimHandler>> UiObj;
    std::vector<gs::Ref<gs::GameObject>> mg_UpgradeObjs;
    gs::Ref<gs::Text> Text_SoundStatus;
    gs::Ref<gs::Image> im_Sound;
    std::shared_ptr<gs::Sprite> spr_SoundOn, spr_SoundOff;
    gs::Ref<gs::GameObject> Text_SurvivalStatus, Text_BountyStatus;
    gs::Ref<gs::Button> Btn_Survival, Btn_Bounty;
    std::vector<gs::Ref<gs::Text>> Text_Rank;
    std::vector<gs::Ref<gs::Image>> im_rankFillBar;
    std::vector<gs::Ref<gs::Image>> im_Rankbadge;
    std::vector<std::shared_ptr<gs::Sprite>> spr_Badges;
    gs::Ref<gs::GameObject> mg_RankEffect;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnBtnClick(std::string name);
    void EnableUIPage(int ID);
    void Call_Upgrade(bool status);
    void SelectLevel(int val);
    void Call_RankEffect();

    // The rank after counting the even unlocked-level counts not counted yet (never below 1).
    // Returns true when the rank changed.
    bool Check_Rank();

private:
    void refreshRankPanels();
    void toggleSound();
};
