#pragma once
// A text of any of the game's languages in the element's rectangle: font size in canvas units,
// colour, alignment, line breaks (wrapping to the width, "\n"), rich-text colour tags, line
// spacing. Glyphs are drawn at the screen's pixel size so they stay sharp at any scale.
//
// Fonts are chosen per character (platform/text); `font` is kept for scene data but the face
// comes from the script of each character. A character no installed font covers shows as a
// box, so missing fonts are visible.

#include <string>

#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace gs {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
    GS_COMPONENT(Text, Graphic)
public:
    Text();

    const std::string& text() const { return text_; }
    void text(std::string s) { text_ = std::move(s); }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    std::string font;
    std::string language; // empty: the game's current language

    // Size of the laid-out text in canvas units.
    float preferredWidth();
    float preferredHeight();

    // The layout at a canvas scale (cached until something that changes it changes).
    const TextLayout& layoutFor(float scale);

    void populate(Draw2D& d, const glm::mat4& toScreen, float scale, float groupAlpha) override;

private:
    struct Key {
        std::string text;
        int px = 0;
        int boxW = 0, boxH = 0;
        int align = 0;
        float spacing = 1.0f;
        bool rich = true, wrap = true, fit = false;
        int minPx = 0, maxPx = 0;
        std::string language;
        unsigned generation = 0;
        bool operator==(const Key&) const = default;
    };
    std::string text_;
    Key key_;
    bool hasLayout_ = false;
    TextLayout layout_;
    int usedPx_ = 0;
};

} // namespace gs

GS_ENUM_NAMES(gs::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
              {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})
GS_ENUM_NAMES(gs::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1})
GS_ENUM_NAMES(gs::VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1})
