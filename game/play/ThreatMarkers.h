#pragma once
// The HUD never hides the threat: a zombie that comes for the player while it is off the screen,
// behind the camera or under one of the HUD's controls gets a red arrow at the nearest free spot
// on the way from the screen's middle towards it, pointing at it. A blow from a zombie the player
// cannot see flashes a large arrow in its direction. The markers are built here, under the HUD.

#include <glm/vec2.hpp>

#include <vector>

#include "platform/core/Reflection.h"

class ZombieBehavior;

class ThreatMarkers : public gs::Behaviour {
    GS_COMPONENT(ThreatMarkers, gs::Behaviour)
public:
    float mf_Margin = 48.0f;    // pixels kept free between a marker and the screen's edge
    float mf_HitSeconds = 1.2f; // the hit-direction arrow fades over this long
    int mi_MaxMarkers = 6;      // the nearest this many threats are marked

    void Start() override;
    void Update() override;

    // How many edge markers are showing now, and the hit-direction arrow.
    int ShownMarkers() const;
    bool HitShown() const;

private:
    void build();
    void hideAll();
    std::vector<ZombieBehavior*> threats() const;
    // Whether a screen point lies under one of the HUD's controls.
    bool underControl(float x, float y) const;
    // How far out from the screen's middle along `dir` (at most `reach`) a marker of `radius`
    // stands clear of every control.
    float clearOfControls(glm::vec2 centre, glm::vec2 dir, float reach, float radius) const;

    std::vector<gs::Ref<gs::GameObject>> markers_;
    gs::Ref<gs::GameObject> hit_;
    std::vector<gs::Ref<gs::GameObject>> controls_;
    float lastHealth_ = -1.0f;
    float hitLeft_ = 0.0f;
    bool built_ = false;
};
