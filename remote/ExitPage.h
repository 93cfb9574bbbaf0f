#pragma once
// The exit page the back key opens: the variant with internet shows the four exit ads, the one
// without only asks. Both leave the game on Yes and close on No.

#include "platform/core/Reflection.h"

class ExitPage : public gs::Behaviour {
    GS_COMPONENT(ExitPage, gs::Behaviour)
public:
    inline static gs::Ref<ExitPage> _instance;

    gs::Ref<gs::GameObject> exitWithInternetPopup;
    gs::Ref<gs::GameObject> exitwithoutInternetPopup;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Yes();
    void ExitWithInternet_NoBtnClicked();
    void ExitWithoutInternet_NoBtnClicked();
    void RateOurGameBtnClicked();
    void Game1Clicked();
    void Game2Clicked();
    void Game3Clicked();
    void Game4Clicked();
    void AssignGameNameAndDownloadsForExitpage();

private:
    void close(gs::GameObject* variant);
};
