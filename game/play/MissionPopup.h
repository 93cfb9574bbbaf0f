#pragma once
// The mission card of a Career or Bounty level: a small card with the level's kill target, shown
// as the level starts and gone after a few seconds. Its entrance is the screen animator's on the
// same object (it shows the card on its first frame); this part writes the target, keeps time and
// sends the card back up and away. The card sits in the HUD's Career part, so a Survival run never
// shows it. It only informs: touches go through it to the aim. It stands at the left under the
// bars, the one free place clear of the crosshair, of the small banner's corner at the top and of
// the warning some levels open with.

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class MissionPopup : public gs::Behaviour {
    GS_COMPONENT(MissionPopup, gs::Behaviour)
public:
    // The card of the scene, from the moment the scene is built.
    inline static gs::Ref<MissionPopup> _instance;

    gs::Ref<gs::GameObject> Text_Mission; // the objective line, "Kill N zombies"
    float mf_ShowSeconds = 4.0f;          // on screen this long from its entrance, then it leaves
    float mf_LeaveSeconds = 0.3f;         // the way back up
    bool mb_Gone = false;                 // shown and gone again

    void OnBuilt() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // The completion of the way back up.
    void Gone();

    // The card of this play is still to come or on screen (the first lesson waits for it).
    static bool Pending();

private:
    void writeTarget();
    void leave();

    float shown_ = 0.0f;
    bool leaving_ = false;
    glm::vec2 rest_{0.0f};
};
