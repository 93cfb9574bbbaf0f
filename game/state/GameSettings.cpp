#include "game/state/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"

namespace {

struct Cache {
    bool loaded = false;
    float sensitivity = 1.f;
    bool invert = false;
    int quality = 2;
    bool left = false;
    bool mirrored = false; // the current scene's HUD is mirrored
};
// Built on the first call, so it is ready even when another static initialiser asks for a setting.
Cache& cache() {
    static Cache c;
    return c;
}

// A missing key gives the default silently; a wrong type or another number gives it with a
// warning. A stored 2 is not taken as true: with default 0 it reads as 0.
int readFlag(const char* key, int def) {
    auto v = gs::Prefs::get(key);
    if (!v) return def;
    if (const int* i = std::get_if<int>(&*v); i && (*i == 0 || *i == 1)) return *i;
    gs::Log::warning("settings", std::string(key) + " is not 0 or 1; reads as " + std::to_string(def));
    return def;
}

void load() {
    Cache& c = cache();
    if (c.loaded) return;
    c.loaded = true;
    c.sensitivity = 1.f;
    if (auto v = gs::Prefs::get(GameSettings::kSensitivity)) {
        float f = 1.f;
        if (const float* pf = std::get_if<float>(&*v))
            f = *pf;
        else if (const int* pi = std::get_if<int>(&*v))
            f = float(*pi);
        else
            gs::Log::warning("settings", "LookSensitivity is not a number; reads as 1");
        if (!std::isfinite(f)) f = 1.f;
        float cl = std::clamp(f, GameSettings::kMinSensitivity, GameSettings::kMaxSensitivity);
        if (cl != f) gs::Log::warning("settings", "LookSensitivity out of range; reads as " + std::to_string(cl));
        c.sensitivity = cl;
    }
    c.invert = readFlag(GameSettings::kInvertLook, 0) == 1;
    c.left = readFlag(GameSettings::kLeftHanded, 0) == 1;
    c.quality = 2;
    if (auto v = gs::Prefs::get(GameSettings::kQuality)) {
        const int* q = std::get_if<int>(&*v);
        if (q && *q >= 0 && *q <= 2)
            c.quality = *q;
        else {
            c.quality = q ? std::clamp(*q, 0, 2) : 2;
            gs::Log::warning("settings", "GraphicsQuality is not 0, 1 or 2; reads as " + std::to_string(c.quality));
        }
    }
}

// The constant exists for its initialiser, which registers the listener during static
// initialisation.
const bool listening = [] {
    gs::SceneManager::addSceneLoadedListener([](const std::string&) { GameSettings::applyToScene(); });
    return true;
}();

// Reflects the rect about its parent's vertical centre line. Minimum and maximum swap roles to
// stay in order: anchors 0.1 to 0.3 become 0.7 to 0.9, pivot 0 becomes 1 and position 40 becomes
// -40. A second call restores the original.
void mirrorRect(gs::RectTransform* r) {
    glm::vec2 mn = r->anchorMin(), mx = r->anchorMax(), p = r->pivot(), a = r->anchoredPosition();
    r->anchorMin({1.f - mx.x, mn.y});
    r->anchorMax({1.f - mn.x, mx.y});
    r->pivot({1.f - p.x, p.y});
    r->anchoredPosition({-a.x, a.y});
}

} // namespace

float GameSettings::sensitivity() { return load(), cache().sensitivity; }
void GameSettings::sensitivity(float v) {
    load();
    if (!std::isfinite(v)) v = 1.f;
    v = std::clamp(v, kMinSensitivity, kMaxSensitivity);
    cache().sensitivity = v;
    gs::Prefs::SetFloat(kSensitivity, v);
}
bool GameSettings::invertLook() { return load(), cache().invert; }
void GameSettings::invertLook(bool v) {
    load();
    cache().invert = v;
    gs::Prefs::SetInt(kInvertLook, v ? 1 : 0);
}
GameSettings::Quality GameSettings::quality() { return load(), Quality(cache().quality); }
// The cache is set before applyQuality(), which reads the level back from it.
void GameSettings::quality(Quality q) {
    load();
    cache().quality = std::clamp(int(q), 0, 2);
    gs::Prefs::SetInt(kQuality, cache().quality);
    applyQuality();
}
bool GameSettings::leftHanded() { return load(), cache().left; }
void GameSettings::leftHanded(bool v) {
    load();
    cache().left = v;
    gs::Prefs::SetInt(kLeftHanded, v ? 1 : 0);
    // Mirrors only when the HUD is on the other side, since repeating the same choice would flip
    // it back.
    if (cache().mirrored != v) mirrorHud();
}

float GameSettings::lookScaleX() { return sensitivity(); }
float GameSettings::lookScaleY() { return invertLook() ? -sensitivity() : sensitivity(); }

float GameSettings::particleShare(Quality q) { return q == Quality::Low ? 0.35f : q == Quality::Medium ? 0.7f : 1.f; }
float GameSettings::farPlaneCap(Quality q) { return q == Quality::Low ? 70.f : q == Quality::Medium ? 140.f : 1000.f; }
float GameSettings::renderScale(Quality q) { return q == Quality::Low ? 0.5f : q == Quality::Medium ? 0.75f : 1.f; }

// Refreshes the cache only; the scene keeps its present look until one of the apply calls runs.
void GameSettings::reload() {
    cache().loaded = false;
    load();
}

std::string GameSettings::qualityName(Quality q) { return q == Quality::Low ? "Low" : q == Quality::Medium ? "Medium" : "High"; }

void GameSettings::mirrorHud() {
    gs::GameObject* controls = gs::GameObject::Find("HUD/Controls");
    if (!controls) return;
    // Only direct children are reflected, each keeping its own inner layout. Without the controls
    // object the flag above stays as it was.
    for (gs::Transform* child : controls->transform()->children())
        if (auto* r = child->gameObject()->GetComponent<gs::RectTransform>()) mirrorRect(r);
    cache().mirrored = !cache().mirrored;
}

void GameSettings::applyQuality() {
    load();
    const Quality q = quality();
    gs::ParticleSystem::emissionShare = particleShare(q);
    // Fewer pixels to shade is what a slow phone needs most; the HUD stays sharp.
    gs::RenderQuality::current().renderScale = renderScale(q);
    for (gs::Camera* cam : gs::Camera::allCameras()) {
        // The scene's own far plane is kept for high quality; lower levels draw less far.
        cam->farClipPlane = std::min(cam->farClipPlane, farPlaneCap(q));
    }
}

void GameSettings::applyToScene() {
    applyQuality();
    // A newly loaded HUD is unmirrored whatever the last scene had, so the flag is cleared before
    // the hand is applied.
    cache().mirrored = false;
    if (leftHanded()) mirrorHud();
}
