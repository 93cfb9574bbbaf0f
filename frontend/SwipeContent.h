#pragma once
// The level strip's picker: its children (the level icons, in level order) sit at evenly spread
// values of the strip's scroll bar. The icon whose band holds the scroll value grows to full
// size and becomes the level shown; the others shrink. Once the finger is off the strip, the
// value settles on the centre of the chosen icon.
//
// The scroll view moves its content for a bar value only once its content is laid out, a few
// frames after the page opens; the opening value is given again until the bar keeps it.

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

class SwipeContent : public gs::Behaviour {
    GS_COMPONENT(SwipeContent, gs::Behaviour)
public:
    gs::Ref<gs::Scrollbar> scrollbar;
    std::vector<float> pos;
    float distance = 0.f;
    float scroll_pos = 0.f;
    // The strip's scroll view (for the settling; none: no settling).
    gs::Ref<gs::ScrollRect> scrollRect;
    // How far the value moves toward the chosen icon's centre each frame once released.
    float settle = 0.15f;

    void Start() override;
    void Update() override;

    // Moves the strip to the icon of a level (the step buttons and the icon taps): the level
    // stays the one shown while the strip travels, and the strip then agrees. A finger on the
    // strip takes over.
    void MoveToLevel(int levelNum);

    static constexpr float kCentredScale = 1.f;
    static constexpr float kOtherScale = 0.65f;
    static constexpr float kFollow = 0.1f;
    // Share of the way to a chosen level the strip travels each frame.
    static constexpr float kTravel = 0.25f;
    // Frames the opening value is given again until the scroll view has laid out its content.
    static constexpr int kOpeningFrames = 10;

private:
    void layOut();
    void placeContent(float value);
    float opening_ = 0.f;
    int openingFrames_ = 0;
    int target_ = -1; // child index the strip travels to, or -1
    int targetLevel_ = 0;
};
