#pragma once
// The user agreement page of a first run: accepting stores "useragreement" = "true" and goes on
// to the welcome bonus; closing it leaves the game. The two check boxes only show ticks.

#include "platform/core/Reflection.h"

class UserAgreement : public gs::Behaviour {
    GS_COMPONENT(UserAgreement, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> PPTick;
    gs::Ref<gs::GameObject> UATick;
    int ppPresses = 1;
    int uaPresses = 1;

    void OnEnable() override;

    void GuestBtnClicked();
    void Checkbox_PP();
    void Checkbox_UA();
    void PPClicked();
    void AgreementClicked();
    void CloseBtnCLicked();
    void LanguagesBtnClicked();
    void FbLoginBtnClicked();
};
