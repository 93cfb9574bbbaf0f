#pragma once
// Widgets that HUD components build in code, under the HUD's canvas: a panel, a picture, a line
// of text, a button. Positions are in the canvas's reference units (1280 x 720), from the anchor.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace gs {
class GameObject;
}

namespace HudBuild {

// An empty rectangle under `parent`, anchored at `anchor` (0..1 of the parent).
gs::GameObject* Rect(gs::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// A picture from the UI atlas ("ui/panel", ...); a nine-slice one when `sliced`. Pictures that
// only inform let touches through, so that aiming under them still works.
gs::GameObject* Picture(gs::GameObject* parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size, glm::vec4 color = {1, 1, 1, 1}, bool sliced = false);
// A centred line (or a few, wrapped in its box).
gs::GameObject* Label(gs::GameObject* parent, const std::string& name, const std::string& text, int fontSize, glm::vec2 anchor,
                      glm::vec2 pos, glm::vec2 size, glm::vec4 color = {1, 1, 1, 1});
// A button with a caption that runs `onClick`.
gs::GameObject* Button(gs::GameObject* parent, const std::string& name, const std::string& sprite, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, std::function<void()> onClick);

} // namespace HudBuild
