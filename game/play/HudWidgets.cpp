/*
 * Reads and writes widget values through reflection. Setters and getters share withField, which
 * looks for a component whose field has the wanted name and kind; when there is none, setters do
 * nothing and getters answer with an empty text, zero or false. The page, fade and animation
 * helpers work on the object itself, by messages or by component type name, and they accept a null
 * object too.
 */
#include "game/play/HudWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace HudWidgets {
namespace {

// The first component of the object with a field of that name and kind.
gs::Component* withField(gs::GameObject* obj, std::string_view field, gs::ValueKind kind, const gs::FieldInfo** out) {
    if (!obj) return nullptr;
    for (auto& c : obj->components()) {
        const gs::FieldInfo* f = c->type().findField(field);
        // The kind must match as well as the name: a component whose "text" is not a string is
        // passed over and the search goes on.
        if (f && f->kind == kind) {
            *out = f;
            return c.get();
        }
    }
    return nullptr;
}

void setField(gs::GameObject* obj, std::string_view field, gs::ValueKind kind, const gs::Value& v) {
    const gs::FieldInfo* f = nullptr;
    if (gs::Component* c = withField(obj, field, kind, &f)) {
        std::string err;
        f->set(c, v, err);
    }
}

} // namespace

void SetText(gs::GameObject* obj, const std::string& text) { setField(obj, "text", gs::ValueKind::String, text); }

std::string GetText(gs::GameObject* obj) {
    const gs::FieldInfo* f = nullptr;
    gs::Component* c = withField(obj, "text", gs::ValueKind::String, &f);
    if (!c) return {};
    gs::Value v = f->get(c);
    return v.is<std::string>() ? v.as<std::string>() : std::string();
}

void SetFill(gs::GameObject* obj, float amount) { setField(obj, "fillAmount", gs::ValueKind::Float, amount); }

float GetFill(gs::GameObject* obj) {
    const gs::FieldInfo* f = nullptr;
    gs::Component* c = withField(obj, "fillAmount", gs::ValueKind::Float, &f);
    float out = 0;
    if (c) f->get(c).toFloat(out);
    return out;
}

void SetColor(gs::GameObject* obj, const glm::vec4& color) { setField(obj, "color", gs::ValueKind::Vec4, color); }

bool GetColor(gs::GameObject* obj, glm::vec4& out) {
    const gs::FieldInfo* f = nullptr;
    gs::Component* c = withField(obj, "color", gs::ValueKind::Vec4, &f);
    // On false, out stays as it was; InGameUIHandler::CrosshairColor counts on that to keep its
    // fallback colour.
    if (!c) return false;
    gs::Value v = f->get(c);
    if (!v.is<glm::vec4>()) return false;
    out = v.as<glm::vec4>();
    return true;
}

void SetAnimationEnabled(gs::GameObject* obj, bool enabled) {
    if (!obj) return;
    for (auto& c : obj->components()) {
        const std::string& n = c->type().name;
        if (n != "Animation" && n != "Animator") continue;
        // The loop goes on after a match, so an object that carries both kinds of clip player has
        // both switched.
        if (auto* b = dynamic_cast<gs::Behaviour*>(c.get())) b->enabled(enabled);
    }
}

void ShowPage(gs::GameObject* page) {
    if (!page) return;
    page->SetActive(true);
    page->SendMessage("Call_TweenIn", {}, false);
}

void HidePage(gs::GameObject* page) {
    if (!page) return;
    page->SetActive(false);
    page->SendMessage("Call_TweenOut", {}, false);
}

void StartFade(gs::GameObject* obj, float delay) {
    if (obj) obj->SendMessage("StartFade", delay, false);
}

} // namespace HudWidgets
