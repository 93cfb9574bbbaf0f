#pragma once
// A sprite (or a plain colour) filling the element's rectangle: simple, nine-slice (the
// sprite's border stays unscaled) or filled. A filled image shows fillAmount (always kept in
// 0..1) of itself: from one side (Horizontal, Vertical) or as a sweep around the centre, a
// corner or an edge (Radial360, Radial90, Radial180).

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace gs {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    GS_COMPONENT(Image, Graphic)
public:
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial90 0 lower-left,
    // 1 upper-left, 2 upper-right, 3 lower-right.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    // Drawn instead of `sprite` while set (button sprite swaps).
    const std::shared_ptr<Sprite>& overrideSprite() const { return override_; }
    void overrideSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }
    const std::shared_ptr<Sprite>& activeSprite() const { return override_ ? override_ : sprite_; }

    ImageType imageType = ImageType::Simple; // "type" in scene data
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;

    float fillAmount() const { return fillAmount_; }
    void fillAmount(float v);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void populate(Draw2D& d, const glm::mat4& toScreen, float scale, float groupAlpha) override;

private:
    std::shared_ptr<Sprite> sprite_, override_;
    float fillAmount_ = 1.0f;
};

} // namespace gs

GS_ENUM_NAMES(gs::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3})
GS_ENUM_NAMES(gs::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4})
