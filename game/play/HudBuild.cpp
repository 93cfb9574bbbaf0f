/*
 * Builds HUD widgets in layers: Rect creates and places the object, Picture and Label add an image
 * or a text to a Rect, and Button adds a click handler to a Picture and puts a Label inside it.
 * The returned object can serve as the parent of further widgets. Pictures and labels ignore
 * touches, and Button turns them back on for its own image.
 */
#include "game/play/HudBuild.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace HudBuild {

gs::GameObject* Rect(gs::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    gs::GameObject* g = gs::GameObject::Create(name);
    gs::RectTransform* rt = gs::RectTransform::ensure(g);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    rt->anchorMin(anchor);
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is its real size.
    rt->anchorMax(anchor);
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta(size);
    rt->anchoredPosition(pos);
    return g;
}

gs::GameObject* Picture(gs::GameObject* parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size, glm::vec4 color, bool sliced) {
    gs::GameObject* g = Rect(parent, name, anchor, pos, size);
    auto* img = g->AddComponent<gs::Image>();
    if (!sprite.empty()) img->sprite(gs::Assets::sprite(sprite));
    if (sliced) img->imageType = gs::ImageType::Sliced;
    img->color(color);
    img->raycastTarget = false;
    return g;
}

gs::GameObject* Label(gs::GameObject* parent, const std::string& name, const std::string& text, int fontSize, glm::vec2 anchor,
                      glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    gs::GameObject* g = Rect(parent, name, anchor, pos, size);
    auto* t = g->AddComponent<gs::Text>();
    t->text(text);
    t->fontSize = fontSize;
    // a longer translation shrinks to its box rather than losing its end
    t->resizeTextForBestFit = true;
    // Best fit may go down to half the size but not under 12: a label of 40 can shrink to 20, one
    // of 20 to 12.
    t->resizeTextMinSize = std::max(12, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    t->alignment = gs::TextAnchor::MiddleCenter;
    t->color(color);
    t->raycastTarget = false;
    return g;
}

gs::GameObject* Button(gs::GameObject* parent, const std::string& name, const std::string& sprite, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, std::function<void()> onClick) {
    gs::GameObject* g = Picture(parent, name, sprite, anchor, pos, size, {1, 1, 1, 1}, true);
    // Picture switched this off, and without it the button would get no touches. The caption's
    // stays off, so that a press on the words goes through to the button.
    g->GetComponent<gs::Image>()->raycastTarget = true;
    auto* b = g->AddComponent<gs::Button>();
    b->onClick.AddListener(std::move(onClick));
    Label(g, "Label", caption, 24, {0.5f, 0.5f}, {0, 0}, size);
    return g;
}

} // namespace HudBuild
