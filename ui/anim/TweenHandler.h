#pragma once
// One screen element's entrance and exit. Whenever the element becomes active it goes to the
// hidden start state of its effect; Call_Anim plays the entrance, Reverse_Anim the exit (which
// takes no time). A PageAnimHandler on the page drives all of them together.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace gs {
class RectTransform;
class Image;
class Text;
} // namespace gs

class TweenHandler : public gs::Behaviour {
    GS_COMPONENT(TweenHandler, gs::Behaviour)
public:
    enum class e_EffectType { Slide = 0, Scale = 1, AlphaFade = 2, ImageFill = 3, Scale_X = 4, Scale_Y = 5 };
    enum class e_SlideFrom { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    // Configuration, set per element in the scene.
    e_EffectType m_EffectType = e_EffectType::Slide;
    bool mb_WithAlphaFade = false;
    bool mb_isBG = false;
    bool mb_NeedRotation = false;
    e_SlideFrom m_SlideFrom = e_SlideFrom::None;
    gs::EaseType effectType = gs::EaseType::linear;
    gs::LoopType loopType = gs::LoopType::none;
    float mf_AlphaVal = 1.0f;
    float mf_Time = 0.5f;
    float mf_Delay = 0.0f;
    float mf_RevDelay = 0.0f;
    float mf_XVal = 0.0f; // kept for scene data; the handler does not read them
    float mf_YVal = 0.0f;
    float mf_FillVal = 1.0f;
    bool mb_IsText = false;

    // State.
    glm::vec4 mc_Originalcolor{1.0f, 1.0f, 1.0f, 1.0f};
    gs::Ref<gs::RectTransform> m_rect;
    glm::vec2 mv_PosVec{0.0f, 0.0f};

    void OnEnable() override;

    void Set_InitialPos();
    void Call_Anim();
    void Reverse_Anim();

    // Called by name from the tweens.
    void MoveToObj(glm::vec2 pos);
    void ChangeVal(float v);
    void TextFade(float v);
    void SpriteFade(float v);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

    // How far off screen a slide starts and ends, in anchored-position units.
    static constexpr float kOffScreen = 1500.0f;
    // Fades end this much before the rest of an entrance.
    static constexpr float kFadeLead = 0.1f;

private:
    gs::Image* image() const;
    void fadeSprite(float time, float delay);
    gs::Text* text() const;
    glm::vec2 anchoredPosition() const;
    glm::vec2 offScreenFrom(glm::vec2 pos) const;
    bool slides() const { return m_EffectType == e_EffectType::Slide && m_SlideFrom != e_SlideFrom::None; }
    bool scales() const;
    void setImageAlpha(float a);
    void setTextAlpha(float a);
    void trackLooping(gs::TweenId id);
    void stopLoopingTweens();

    // Looping value tweens of the last entrance (a sliding or filling loop). They never end and,
    // unlike moves and scales, are never replaced, so the exit and the next hide end them; every
    // other tween (a fade-in still under way during an exit's delay) runs its course.
    std::vector<gs::TweenId> loopingTweens_;
};

GS_ENUM_NAMES(TweenHandler::e_EffectType, {"Slide", 0}, {"Scale", 1}, {"AlphaFade", 2}, {"ImageFill", 3}, {"Scale_X", 4},
              {"Scale_Y", 5})
GS_ENUM_NAMES(TweenHandler::e_SlideFrom, {"None", 0}, {"Left", 1}, {"Right", 2}, {"Up", 3}, {"Down", 4})
