/*
 * Shows the stored progress in one line and starts a mode from a button press. OnBtnClick leaves
 * the mode and the target scene in StaticVariables, then loads LoadingScene instead of the target
 * itself, so both must be set before that call.
 */
#include "frontend/QuickStartMenu.h"

#include <algorithm>

#include "game/state/StaticVariables.h"
#include "platform/core/Module.h"
#include "platform/data/SceneManager.h"

GS_REGISTER_COMPONENT(QuickStartMenu)

void QuickStartMenu::Reflect(gs::TypeBuilder<QuickStartMenu>& t) {
    t.field("Text_Progress", &QuickStartMenu::Text_Progress).method("OnBtnClick", &QuickStartMenu::OnBtnClick);
}

std::string QuickStartMenu::SceneForCareerLevel(int level) {
    // The two lists share no level, so the order of the checks does not matter. Level 5 gives
    // Theme_2, level 7 gives Theme_3, and a level in neither list, such as 1 or 21, gives Theme_1.
    static const int theme2[] = {5, 8, 11, 14, 15, 18, 20};
    static const int theme3[] = {2, 3, 7, 10, 13, 17};
    if (std::find(std::begin(theme2), std::end(theme2), level) != std::end(theme2)) return "Theme_2";
    if (std::find(std::begin(theme3), std::end(theme3), level) != std::end(theme3)) return "Theme_3";
    return "Theme_1";
}

void QuickStartMenu::Start() {
    if (Text_Progress)
        Text_Progress->text("Level " + std::to_string(StaticVariables::m_iUnlockedLevels()) + " of " +
                            std::to_string(StaticVariables::mi_TotalLevels) + "   Coins " +
                            std::to_string(StaticVariables::_iTotalCoins()) + "   Gold " +
                            std::to_string(StaticVariables::_iTotalGold()));
}

void QuickStartMenu::OnBtnClick(std::string name) {
    using Mode = StaticVariables::e_GameMode;
    if (name == "Btn_Career") {
        StaticVariables::m_GameMode = Mode::Career;
        // Keeps the level playable when the stored count is off: 0 starts level 1, and a count
        // above the total starts the last level.
        int level = std::clamp(StaticVariables::m_iUnlockedLevels(), 1, StaticVariables::mi_TotalLevels);
        StaticVariables::_iCurrentLevel(level);
        StaticVariables::_sSceneToLoad = SceneForCareerLevel(level);
    } else if (name == "Btn_Survival") {
        StaticVariables::m_GameMode = Mode::Survival;
        StaticVariables::_sSceneToLoad = "Theme_1";
    } else if (name == "Btn_Bounty") {
        StaticVariables::m_GameMode = Mode::Bounty;
        StaticVariables::_sSceneToLoad = "BountySet_2";
    } else if (name == "Btn_Quit") {
        gs::AppState::requestQuit();
        return;
    } else {
        // Leaves before the scene load below, so an unknown name cannot restart whatever scene was
        // chosen earlier.
        return;
    }
    // Scenes that are not built yet fall back to the one that is.
    if (!gs::SceneManager::sceneExists(StaticVariables::_sSceneToLoad)) StaticVariables::_sSceneToLoad = "Theme_1";
    gs::SceneManager::LoadScene("LoadingScene");
}
