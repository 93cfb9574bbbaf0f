#include "game/play/InGameUIHandler.h"

#if GS_HAVE_PLAYER
#include "game/player/weaponselector.h"
#endif

GS_REGISTER_COMPONENT(InGameUIHandler)

void InGameUIHandler::Reflect(gs::TypeBuilder<InGameUIHandler>& t) {
    t
        .field("_gCareerUI", &InGameUIHandler::_gCareerUI)
        .field("_gSurvivalUI", &InGameUIHandler::_gSurvivalUI)
        .field("im_Crosshair", &InGameUIHandler::im_Crosshair)
        .field("im_EnemyHealthBar", &InGameUIHandler::im_EnemyHealthBar)
        .field("im_PlayerHeathBar", &InGameUIHandler::im_PlayerHeathBar)
        .field("im_SlowMo", &InGameUIHandler::im_SlowMo)
        .field("Text_Targets", &InGameUIHandler::Text_Targets)
        .field("Text_GranedeCount", &InGameUIHandler::Text_GranedeCount)
        .field("Text_HealthCount", &InGameUIHandler::Text_HealthCount)
        .field("Text_SlowMoCount", &InGameUIHandler::Text_SlowMoCount)
        .field("mg_Pause", &InGameUIHandler::mg_Pause)
        .field("mg_WarningObj", &InGameUIHandler::mg_WarningObj)
        .field("Text_Warn", &InGameUIHandler::Text_Warn)
        .field("im_Headshot", &InGameUIHandler::im_Headshot)
        .field("mb_Zoom", &InGameUIHandler::mb_Zoom)
        .field("mb_Torch", &InGameUIHandler::mb_Torch)
        .field("mg_FadeObj", &InGameUIHandler::mg_FadeObj)
        .field("mg_BloodObj", &InGameUIHandler::mg_BloodObj)
        .field("_iHeadShots", &InGameUIHandler::_iHeadShots)
        .field("Text_KilledCount", &InGameUIHandler::Text_KilledCount)
        .field("tickMarkObj", &InGameUIHandler::tickMarkObj)
        .field("LevelComplete", &InGameUIHandler::LevelComplete)
        .field("BountyLC", &InGameUIHandler::BountyLC)
        .field("SurvivalResults", &InGameUIHandler::SurvivalResults)
        .field("LevelFail", &InGameUIHandler::LevelFail)
        .field("BountyLF", &InGameUIHandler::BountyLF)
        .field("Revive", &InGameUIHandler::Revive)
        .field("mg_Btn2X", &InGameUIHandler::mg_Btn2X)
        .field("Text_ZombiesKilled", &InGameUIHandler::Text_ZombiesKilled)
        .field("Text_HeadShotReward", &InGameUIHandler::Text_HeadShotReward)
        .field("Text_LevelReward", &InGameUIHandler::Text_LevelReward)
        .field("Text_TotalReward", &InGameUIHandler::Text_TotalReward)
        .field("Text_LevelGold", &InGameUIHandler::Text_LevelGold)
        .field("Text_BountyKilledCount", &InGameUIHandler::Text_BountyKilledCount)
        .field("Text_BountyTotalReward", &InGameUIHandler::Text_BountyTotalReward)
        .field("Text_BountyGold", &InGameUIHandler::Text_BountyGold)
        .field("Text_SurvivalKilledCount", &InGameUIHandler::Text_SurvivalKilledCount)
        .field("Text_SurvivalHeadShotReward", &InGameUIHandler::Text_SurvivalHeadShotReward)
        .field("Text_SurvivalTotalReward", &InGameUIHandler::Text_SurvivalTotalReward)
        .field("Text_SurvivalGold", &InGameUIHandler::Text_SurvivalGold)
        .field("_iLevelReward", &InGameUIHandler::_iLevelReward)
        .field("_iHeadshotReward", &InGameUIHandler::_iHeadshotReward)
        .field("_iTotalReward", &InGameUIHandler::_iTotalReward)
        .field("_iLevelGold", &InGameUIHandler::_iLevelGold)
        .method("OnBtnClick", &InGameUIHandler::OnBtnClick)
        .method("Btn_Shoot", &InGameUIHandler::Btn_Shoot)
        .method("AutoShootBtn", &InGameUIHandler::AutoShootBtn)
        .method("Update_TargetText", &InGameUIHandler::Update_TargetText)
        .method("Show_PlayerHealthBar", &InGameUIHandler::Show_PlayerHealthBar)
        .method("Show_EnemyHealthBar", &InGameUIHandler::Show_EnemyHealthBar)
        .method("Show_ShotName", &InGameUIHandler::Show_ShotName)
        .method("Call_Pause", &InGameUIHandler::Call_Pause)
        .method("Call_LC", &InGameUIHandler::Call_LC)
        .method("Call_BountyLC", &InGameUIHandler::Call_BountyLC)
        .method("Call_SurvivalResults", &InGameUIHandler::Call_SurvivalResults)
        .method("Call_LF", &InGameUIHandler::Call_LF)
        .method("Call_Revive", &InGameUIHandler::Call_Revive)
        .method("Call_DbleRewardSuccess", &InGameUIHandler::Call_DbleRewardSuccess)
        .method("Hide_Warning", &InGameUIHandler::Hide_Warning)
        .method("Hide_ShotName", &InGameUIHandler::Hide_ShotName)
        .method("Start_SlowMoAnimation", &InGameUIHandler::Start_SlowMoAnimation)
        .method("Stop_SlowMotionIndicator", &InGameUIHandler::Stop_SlowMotionIndicator);
#if GS_HAVE_PLAYER
    t.field("inventory", &InGameUIHandler::inventory);
#endif
}

void InGameUIHandler::Awake() { _instance.reset(this); }
void InGameUIHandler::Start() {}
void InGameUIHandler::OnBtnClick(std::string) {}
void InGameUIHandler::Btn_Shoot(bool) {}
void InGameUIHandler::AutoShootBtn() {}
void InGameUIHandler::Update_TargetText(int) {}
void InGameUIHandler::Show_PlayerHealthBar(float) {}
void InGameUIHandler::Show_EnemyHealthBar(bool, float) {}
void InGameUIHandler::Show_ShotName(int) {}
void InGameUIHandler::Call_Pause(bool) {}
void InGameUIHandler::Call_LC() {}
void InGameUIHandler::Call_BountyLC() {}
void InGameUIHandler::Call_SurvivalResults() {}
void InGameUIHandler::Call_LF() {}
void InGameUIHandler::Call_Revive() {}
void InGameUIHandler::Call_DbleRewardSuccess() {}
glm::vec4 InGameUIHandler::CrosshairColor() const { return crosshairColor_; }
void InGameUIHandler::SetCrosshairColor(const glm::vec4& color) { crosshairColor_ = color; }
void InGameUIHandler::Hide_Warning() {}
void InGameUIHandler::Hide_ShotName() {}
void InGameUIHandler::Start_SlowMoAnimation() {}
void InGameUIHandler::Stop_SlowMotionIndicator() {}
void InGameUIHandler::UseHealthKit() {}
void InGameUIHandler::ThrowGrenade() {}
void InGameUIHandler::UseSlowMotion() {}
void InGameUIHandler::ToggleTorch() {}
void InGameUIHandler::LeaveForMenu(int) {}
void InGameUIHandler::RunLevelCompleteCountUp() {}
void InGameUIHandler::RefreshCounters() {}
