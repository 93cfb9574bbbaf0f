#pragma once
// Where the play scene reaches subsystems that come later (page actions, the cross-promotion
// panel, the share sheet). Each hook is empty until its subsystem sets it, so the
// play scene runs on its own; the owners of those subsystems assign them at start-up.

#include <functional>
#include <string>

// Screen types announced to the page actions.
enum class PlayPage : int { none = 0, menu = 1, levelselection = 2, upgrade = 3, playarea = 4,
                            levelcomplete = 5, levelfail = 6, pause = 7, loading = 8 };

struct PlayHooks {
    // ZAROConfigs.RunActions(page type, level number, score).
    inline static std::function<void(PlayPage, int, int)> RunActions;
    inline static std::function<void()> ShowMoreGames;
    inline static std::function<void()> ShareOurGame;
    // The level-complete cross-promotion panel.
    inline static std::function<void()> DisableLCAd;

    static void clear() {
        RunActions = nullptr; ShowMoreGames = nullptr; ShareOurGame = nullptr; DisableLCAd = nullptr;
    }
};
