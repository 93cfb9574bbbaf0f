/*
 * Blinks a picture with two timers: a repeating GlowOn schedules each GlowOff itself, so kGlowFor
 * must stay below kEvery to leave a dark gap.
 */
#include "ui/anim/HeroGlow.h"

GS_REGISTER_COMPONENT(HeroGlow)

void HeroGlow::Reflect(gs::TypeBuilder<HeroGlow>& t) {
    t.field("heroMaskImg", &HeroGlow::heroMaskImg).method("GlowOn", &HeroGlow::GlowOn).method("GlowOff", &HeroGlow::GlowOff);
}

void HeroGlow::Start() { InvokeRepeating("GlowOn", kFirstGlow, kEvery); }

void HeroGlow::GlowOn() {
    if (heroMaskImg) heroMaskImg->SetActive(true);
    Invoke("GlowOff", kGlowFor);
}

void HeroGlow::GlowOff() {
    if (heroMaskImg) heroMaskImg->SetActive(false);
}
