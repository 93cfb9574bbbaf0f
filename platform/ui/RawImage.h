#pragma once
// A whole texture (or a part of it, uvRect) stretched over the element: overlays such as the
// red pain flash, whose opacity cross-fades with CrossFadeAlpha.

#include <glm/vec4.hpp>

#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace gs {

class RawImage : public Graphic {
    GS_COMPONENT(RawImage, Graphic)
public:
    std::shared_ptr<Texture2D> texture;       // null: a plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height

    void populate(Draw2D& d, const glm::mat4& toScreen, float scale, float groupAlpha) override;
};

} // namespace gs
