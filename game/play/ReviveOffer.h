#pragma once
// Once a level, the player's death in Career or Bounty offers a revive before the level fails.
// The player controller fails the level at once on death (and the revive page opens only from
// play), so nothing ever offered it: this component, on the HUD, sees the death in the two
// seconds before the fail page, takes the fail back, and opens the revive page. Its revive
// button comes back with 75 health (the play scene controller's resume); the give-up button it
// adds fails the level as the death would have.

#include "platform/core/Reflection.h"

class ReviveOffer : public gs::Behaviour {
    GS_COMPONENT(ReviveOffer, gs::Behaviour)
public:
    bool mb_Offered = false; // the offer of this level has been made

    void Start() override;
    void Update() override;

    // The revive page's give-up button: the level fails now.
    void Btn_GiveUp();

private:
    bool built_ = false;
};
