/*
 * Animates one UI element in and out with the effect chosen in its fields. On enable,
 * Set_InitialPos records the resting position or colour and puts the element in its hidden state;
 * Call_Anim then tweens it to the shown state, and Reverse_Anim sends it back. Call_Anim depends
 * on that order, because a slide ends at the position recorded in mv_PosVec. Slides, fades and
 * fills are value tweens that write to the element through callbacks given by name, while scaling
 * and rotation are tweened on the object directly.
 */
#include "ui/anim/TweenHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using gs::EaseType;
using gs::Tween;
using gs::TweenArgs;

GS_REGISTER_COMPONENT(TweenHandler)

void TweenHandler::Reflect(gs::TypeBuilder<TweenHandler>& t) {
    // The tweens below name their callbacks as strings, such as "SpriteFade", so renaming one of
    // these methods means changing those strings too.
    t.field("m_EffectType", &TweenHandler::m_EffectType)
        .field("mb_WithAlphaFade", &TweenHandler::mb_WithAlphaFade)
        .field("mb_isBG", &TweenHandler::mb_isBG)
        .field("mb_NeedRotation", &TweenHandler::mb_NeedRotation)
        .field("m_SlideFrom", &TweenHandler::m_SlideFrom)
        .field("effectType", &TweenHandler::effectType)
        .field("loopType", &TweenHandler::loopType)
        .field("mf_AlphaVal", &TweenHandler::mf_AlphaVal)
        .field("mf_Time", &TweenHandler::mf_Time)
        .field("mf_Delay", &TweenHandler::mf_Delay)
        .field("mf_RevDelay", &TweenHandler::mf_RevDelay)
        .field("mf_XVal", &TweenHandler::mf_XVal)
        .field("mf_YVal", &TweenHandler::mf_YVal)
        .field("mf_FillVal", &TweenHandler::mf_FillVal)
        .field("mb_IsText", &TweenHandler::mb_IsText)
        .field("mc_Originalcolor", &TweenHandler::mc_Originalcolor)
        .field("m_rect", &TweenHandler::m_rect)
        .field("mv_PosVec", &TweenHandler::mv_PosVec)
        .method("Set_InitialPos", &TweenHandler::Set_InitialPos)
        .method("Call_Anim", &TweenHandler::Call_Anim)
        .method("Reverse_Anim", &TweenHandler::Reverse_Anim)
        .method("MoveToObj", &TweenHandler::MoveToObj)
        .method("ChangeVal", &TweenHandler::ChangeVal)
        .method("TextFade", &TweenHandler::TextFade)
        .method("SpriteFade", &TweenHandler::SpriteFade)
        .method("OnTextFadeComplete", &TweenHandler::OnTextFadeComplete)
        .method("OnSpriteFadeComplete", &TweenHandler::OnSpriteFadeComplete)
        .method("OnTextFadeReverseComplete", &TweenHandler::OnTextFadeReverseComplete)
        .method("OnSpriteFadeReverseComplete", &TweenHandler::OnSpriteFadeReverseComplete);
}

gs::Image* TweenHandler::image() const { return GetComponent<gs::Image>(); }
gs::Text* TweenHandler::text() const { return GetComponent<gs::Text>(); }

// Without a RectTransform the position reads as zero.
glm::vec2 TweenHandler::anchoredPosition() const {
    gs::RectTransform* r = m_rect.get();
    return r ? r->anchoredPosition() : glm::vec2(0.0f);
}

// 1500 canvas units clear a 16:9 canvas; a wider one (1600 units at 20:9, 1680 at 21:9), or an
// element anchored at the far edge, needs more: where 1500 would leave any of the element on
// the canvas, the slide starts just far enough out for its near edge to be off.
glm::vec2 TweenHandler::offScreenFrom(glm::vec2 pos) const {
    // Only the axis of the slide is replaced, so the element keeps its other coordinate and
    // travels in a straight line. None returns the position untouched.
    glm::vec2 from = pos;
    switch (m_SlideFrom) {
        case e_SlideFrom::Left: from.x = -kOffScreen; break;
        case e_SlideFrom::Right: from.x = kOffScreen; break;
        case e_SlideFrom::Up: from.y = kOffScreen; break;
        case e_SlideFrom::Down: from.y = -kOffScreen; break;
        case e_SlideFrom::None: return pos;
    }
    gs::RectTransform* r = m_rect.get();
    gs::Canvas* c = r ? r->canvas() : nullptr;
    gs::RectTransform* cr = c ? c->GetComponent<gs::RectTransform>() : nullptr;
    // With no canvas to measure against, or when the element is the canvas itself, the fixed
    // distance stands.
    if (!cr || cr == r) return from;
    // Where the element would stand at `from`, in the canvas's own space: moving the anchored
    // position moves the element by the same amount (scaled by the parents' scale, 1 here).
    const glm::vec4 canvasBox = cr->screenRect(), box = r->screenRect();
    // The scale is divided by below, so a zero or negative factor is replaced by 1.
    const float scale = c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    const glm::vec2 shift = (from - pos) * scale; // in screen pixels
    const float left = box.x + shift.x, right = left + box.z, bottom = box.y + shift.y, top = bottom + box.w;
    // Example for Left at scale 1: an element at x = -100 covers 1400 to 1600 on a canvas from 0
    // to 1600. Going to -1500 shifts it by -1400, so its right edge stands at 200, still inside.
    // The start moves a further 200 out to -1700, which puts that edge exactly at 0.
    switch (m_SlideFrom) {
        case e_SlideFrom::Left:
            if (right > canvasBox.x) from.x -= (right - canvasBox.x) / scale;
            break;
        case e_SlideFrom::Right:
            if (left < canvasBox.x + canvasBox.z) from.x += (canvasBox.x + canvasBox.z - left) / scale;
            break;
        // Screen y grows upwards here, so going up it is the bottom edge that has to pass the
        // canvas top, and going down the top edge that has to pass the canvas bottom.
        case e_SlideFrom::Up:
            if (bottom < canvasBox.y + canvasBox.w) from.y += (canvasBox.y + canvasBox.w - bottom) / scale;
            break;
        case e_SlideFrom::Down:
            if (top > canvasBox.y) from.y -= (top - canvasBox.y) / scale;
            break;
        // None has already returned above; the case only keeps the switch complete.
        case e_SlideFrom::None: break;
    }
    return from;
}

bool TweenHandler::scales() const {
    return m_EffectType == e_EffectType::Scale || m_EffectType == e_EffectType::Scale_X || m_EffectType == e_EffectType::Scale_Y;
}

// Changes the alpha and keeps the colour's other channels; without an Image it does nothing.
void TweenHandler::setImageAlpha(float a) {
    if (gs::Image* img = image()) {
        glm::vec4 c = img->color();
        c.a = a;
        img->color(c);
    }
}

void TweenHandler::setTextAlpha(float a) {
    if (gs::Text* txt = text()) {
        glm::vec4 c = txt->color();
        c.a = a;
        txt->color(c);
    }
}

// Remembers only tweens that repeat, since a finite one ends by itself. An empty id is not stored.
void TweenHandler::trackLooping(gs::TweenId id) {
    if (id && loopType != gs::LoopType::none) loopingTweens_.push_back(id);
}

// The list is emptied as well, so a later call does not stop the same ids again.
void TweenHandler::stopLoopingTweens() {
    for (gs::TweenId id : loopingTweens_) Tween::Stop(id);
    loopingTweens_.clear();
}

void TweenHandler::OnEnable() {
    // Must come before Set_InitialPos, which reads and moves the element through m_rect.
    m_rect = GetComponent<gs::RectTransform>();
    Set_InitialPos();
}

void TweenHandler::Set_InitialPos() {
    // A loop of the last showing would otherwise go on driving the element through the next one.
    stopLoopingTweens();
    gs::Transform* tr = transform();
    switch (m_EffectType) {
        case e_EffectType::Slide:
            // The resting position has to be read before the element is moved away, because
            // Call_Anim slides back to it.
            mv_PosVec = anchoredPosition();
            if (m_SlideFrom != e_SlideFrom::None && m_rect) m_rect->anchoredPosition(offScreenFrom(mv_PosVec));
            break;
        case e_EffectType::Scale: tr->localScale({0.0f, 0.0f, 0.0f}); break;
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                // The colour is saved before its alpha is cleared; the other order would lose the
                // alpha.
                if (gs::Text* txt = text()) mc_Originalcolor = txt->color();
                setTextAlpha(0.0f);
            } else {
                if (gs::Image* img = image()) mc_Originalcolor = img->color();
                setImageAlpha(0.0f);
            }
            break;
        case e_EffectType::ImageFill:
            if (gs::Image* img = image()) img->fillAmount(0.0f);
            break;
        // The axis that is not animated is set to 1, since Call_Anim gives a target only to the
        // other one.
        case e_EffectType::Scale_X: tr->localScale({0.0f, 1.0f, 1.0f}); break;
        case e_EffectType::Scale_Y: tr->localScale({1.0f, 0.0f, 1.0f}); break;
    }
    // The accompanying fade works on the Image only, whatever mb_IsText says.
    if (mb_WithAlphaFade) {
        if (gs::Image* img = image()) mc_Originalcolor = img->color();
        setImageAlpha(0.0f);
    }
    // A background picture is switched off entirely until Call_Anim enables it again.
    if (mb_isBG)
        if (gs::Image* img = image()) img->enabled(false);
}

// The picture fades from the alpha it shows now to mf_AlphaVal: an alpha-fade entrance and the
// alpha fade that goes with any other entrance.
void TweenHandler::fadeSprite(float time, float delay) {
    gs::Image* img = image();
    // Without an Image the tween still runs, from 0, but SpriteFade then has nothing to change.
    const float from = img ? img->color().a : 0.0f;
    Tween::ValueTo(
        gameObject(), from, mf_AlphaVal,
        {.time = time, .delay = delay, .easetype = effectType, .onupdate = "SpriteFade", .oncomplete = "OnSpriteFadeComplete"});
}

// Starts the entrance from the state Set_InitialPos left. The main effect waits mf_Delay and lasts
// mf_Time.
void TweenHandler::Call_Anim() {
    gs::GameObject* go = gameObject();
    const float d = mf_Time, w = mf_Delay;
    // Fades end kFadeLead before the main effect would. The clamp keeps the duration from going
    // negative when mf_Time is shorter than that lead.
    const float fadeTime = std::max(0.0f, d - kFadeLead);
    switch (m_EffectType) {
        case e_EffectType::Slide:
            // The slide begins at the current position, which Set_InitialPos has moved off the
            // canvas, and each step is applied by MoveToObj.
            if (slides())
                trackLooping(Tween::ValueTo(go, anchoredPosition(), mv_PosVec,
                                            {.time = d,
                                             .delay = w,
                                             .easetype = effectType,
                                             .looptype = loopType,
                                             .islocal = true,
                                             .onupdate = "MoveToObj",
                                             .onupdatetarget = go}));
            break;
        case e_EffectType::Scale:
        case e_EffectType::Scale_X:
        case e_EffectType::Scale_Y: {
            // The turn runs beside the scaling with the same time, delay and easing, from 45
            // degrees back to the element's own angle.
            if (mb_NeedRotation)
                Tween::RotateFrom(
                    go, {.time = d, .delay = w, .easetype = effectType, .looptype = loopType, .islocal = true, .z = 45.0f});
            TweenArgs a{.time = d, .delay = w, .easetype = effectType, .looptype = loopType, .islocal = true};
            // Each axis gets a target only if the effect uses it: Scale sets x and y, Scale_X only
            // x, Scale_Y only y.
            if (m_EffectType != e_EffectType::Scale_Y) a.x = 1.0f;
            if (m_EffectType != e_EffectType::Scale_X) a.y = 1.0f;
            Tween::ScaleTo(go, a);
            break;
        }
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                // Text starts from a fixed 0, the alpha Set_InitialPos gave it, whereas fadeSprite
                // reads the picture's current alpha.
                Tween::ValueTo(go, 0.0f, mf_AlphaVal,
                               {.time = fadeTime,
                                .delay = w,
                                .easetype = effectType,
                                .onupdate = "TextFade",
                                .oncomplete = "OnTextFadeComplete"});
            } else {
                fadeSprite(fadeTime, w);
            }
            break;
        case e_EffectType::ImageFill:
            trackLooping(
                Tween::ValueTo(go, 0.0f, mf_FillVal,
                               {.time = d, .delay = w, .easetype = effectType, .looptype = loopType, .onupdate = "ChangeVal"}));
            break;
    }
    // Shares the delay of the main effect, so the two start together.
    if (mb_WithAlphaFade) fadeSprite(fadeTime, w);
    // Enabled at once, without waiting for mf_Delay.
    if (mb_isBG)
        if (gs::Image* img = image()) img->enabled(true);
}

// The exit tweens have a duration of 0, so any wait comes from their delays: mf_RevDelay for the
// alpha fade, mf_Delay for Scale_X and Scale_Y, none for the others.
void TweenHandler::Reverse_Anim() {
    // A loop never ends, so it would undo the exit on its next step; a finite entrance still
    // under way (a fade-in during an exit's delay) runs its course.
    stopLoopingTweens();
    gs::GameObject* go = gameObject();
    switch (m_EffectType) {
        case e_EffectType::Slide:
            if (slides()) {
                // The way out is measured from where the element stands now, not from mv_PosVec,
                // and leads to the side named by m_SlideFrom, the one it came in from.
                glm::vec2 pos = anchoredPosition();
                Tween::ValueTo(go, pos, offScreenFrom(pos),
                               {.time = 0.0f,
                                .easetype = effectType,
                                .looptype = loopType,
                                .islocal = true,
                                .onupdate = "MoveToObj",
                                .onupdatetarget = go});
            }
            break;
        case e_EffectType::Scale:
            Tween::ScaleTo(
                go, {.time = 0.0f, .easetype = EaseType::linear, .looptype = loopType, .islocal = true, .x = 0.0f, .y = 0.0f});
            break;
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                gs::Text* txt = text();
                // Reads the alpha shown now, so an exit called when the text is at 0.4 starts from
                // 0.4.
                float from = txt ? txt->color().a : 0.0f;
                Tween::ValueTo(go, from, 0.0f,
                               {.time = 0.0f,
                                .delay = mf_RevDelay,
                                .easetype = effectType,
                                .onupdate = "TextFade",
                                .oncomplete = "OnTextFadeReverseComplete"});
            } else {
                gs::Image* img = image();
                float from = img ? img->color().a : 0.0f;
                Tween::ValueTo(go, from, mc_Originalcolor.a,
                               {.time = 0.0f,
                                .delay = mf_RevDelay,
                                .easetype = effectType,
                                .onupdate = "SpriteFade",
                                .oncomplete = "OnSpriteFadeReverseComplete"});
            }
            break;
        case e_EffectType::ImageFill:
            Tween::ValueTo(go, mf_FillVal, 0.0f,
                           {.time = 0.0f, .easetype = effectType, .looptype = loopType, .onupdate = "ChangeVal"});
            break;
        case e_EffectType::Scale_X:
        case e_EffectType::Scale_Y: {
            // Unlike plain Scale, the single-axis exits keep the chosen easing.
            TweenArgs a{.time = 0.0f, .delay = mf_Delay, .easetype = effectType, .looptype = loopType, .islocal = true};
            // Only the animated axis goes to 0; the other is left out of the tween.
            if (m_EffectType == e_EffectType::Scale_X)
                a.x = 0.0f;
            else
                a.y = 0.0f;
            Tween::ScaleTo(go, a);
            break;
        }
    }
    if (mb_WithAlphaFade) {
        gs::Image* img = image();
        float from = img ? img->color().a : 0.0f;
        Tween::ValueTo(
            go, from, mc_Originalcolor.a,
            {.time = 0.0f, .easetype = effectType, .onupdate = "SpriteFade", .oncomplete = "OnSpriteFadeReverseComplete"});
    }
    // The background goes dark immediately, even if the effect above still has a delay to wait
    // out.
    if (mb_isBG)
        if (gs::Image* img = image()) img->enabled(false);
}

// Receives each step of a slide, in and out alike.
void TweenHandler::MoveToObj(glm::vec2 pos) {
    if (m_rect) m_rect->anchoredPosition(pos);
}

// Receives each step of a fill and writes it as the picture's fill amount.
void TweenHandler::ChangeVal(float v) {
    if (gs::Image* img = image()) img->fillAmount(v);
}

void TweenHandler::TextFade(float v) { setTextAlpha(v); }
void TweenHandler::SpriteFade(float v) { setImageAlpha(v); }
// On completion the target is written once more, so the entrance rests exactly at mf_AlphaVal
// whatever the last eased step gave.
void TweenHandler::OnTextFadeComplete() { setTextAlpha(mf_AlphaVal); }
void TweenHandler::OnSpriteFadeComplete() { setImageAlpha(mf_AlphaVal); }
// Leaves the text fully transparent, the same alpha Set_InitialPos gives it before an entrance.
void TweenHandler::OnTextFadeReverseComplete() { setTextAlpha(0.0f); }
void TweenHandler::OnSpriteFadeReverseComplete() { setImageAlpha(0.0f); }
