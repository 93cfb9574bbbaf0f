#pragma once
// How the HUD writes to the widgets on its objects: a text, a fill amount, a colour, an
// animation switched on or off. The HUD names its widgets by object; the widget is whichever
// component on that object carries the reflected field ("text", "fillAmount", "color"), so the
// HUD logic does not depend on which UI classes draw it.

#include <glm/vec4.hpp>

#include <string>

namespace gs {
class GameObject;
}

namespace HudWidgets {

void SetText(gs::GameObject* obj, const std::string& text);
std::string GetText(gs::GameObject* obj);
void SetFill(gs::GameObject* obj, float amount);
float GetFill(gs::GameObject* obj);
void SetColor(gs::GameObject* obj, const glm::vec4& color);
bool GetColor(gs::GameObject* obj, glm::vec4& out);
// Switches the clip player ("Animation" or "Animator") on the object.
void SetAnimationEnabled(gs::GameObject* obj, bool enabled);
// Pages: activate, then ask the page animation to play in; or deactivate first, then ask it to
// play out (which an inactive page no longer hears, as messages go to active objects only).
void ShowPage(gs::GameObject* page);
void HidePage(gs::GameObject* page);
// Starts the full-screen fade component on the object after `delay` seconds.
void StartFade(gs::GameObject* obj, float delay);

inline const glm::vec4 kWhite{1, 1, 1, 1};
inline const glm::vec4 kRed{1, 0, 0, 1};
inline const glm::vec4 kGreen{0, 1, 0, 1};
inline const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

} // namespace HudWidgets
