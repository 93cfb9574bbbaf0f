/*
 * Keeps a list of enabled minimaps, of which the last enabled is the current one, and draws a map
 * as tinted discs with a triangle on top. draw() and project() both start from screenRect(), which
 * scales the layout with the screen height, so the dots stay aligned with the face. project()
 * measures a position against the target and rejects it beyond worldRange, which is how draw()
 * leaves out distant markers.
 */
#include "platform/render/Minimap.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Draw2D.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace gs {

GS_REGISTER_COMPONENT(Minimap)

namespace {
std::vector<Minimap*>& live() {
    static std::vector<Minimap*> v;
    return v;
}

// A filled circle with a one-pixel soft edge, for the map's face and its dots.
Texture2D* disc() {
    static std::shared_ptr<Texture2D> t = [] {
        const int n = 64;
        auto tex = std::make_shared<Texture2D>(n, n, "minimap-disc");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half-pixel shift measures from the centre of the texel, which keeps the disc
                // symmetric.
                float dx = float(x) + 0.5f - n * 0.5f, dy = float(y) + 0.5f - n * 0.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Alpha fades over the last pixel inside the radius of 32: a distance of 31.5
                // gives 0.5, and the corners clamp to 0.
                float a = std::clamp(n * 0.5f - d, 0.0f, 1.0f);
                tex->SetPixel(x, y, {1, 1, 1, a});
            }
        tex->mipmaps = false;
        return tex;
    }();
    return t.get();
}
} // namespace

void Minimap::Reflect(TypeBuilder<Minimap>& t) {
    t.field("target", &Minimap::target)
        .field("worldRange", &Minimap::worldRange)
        .field("size", &Minimap::size)
        .field("margin", &Minimap::margin)
        .field("corner", &Minimap::corner)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("backgroundColor", &Minimap::backgroundColor)
        .field("borderColor", &Minimap::borderColor)
        .field("playerColor", &Minimap::playerColor);
}

Minimap::~Minimap() {
    auto& v = live();
    // Covers a map destroyed while still listed; if OnDisable() has already taken it out, this
    // changes nothing.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Minimap* Minimap::instance() {
    auto& v = live();
    return v.empty() ? nullptr : v.back();
}

Minimap* Minimap::findInScene() {
    if (Minimap* m = instance()) return m;
    for (GameObject* g : World::get().objects())
        if (!g->destroyPending() && g->activeInHierarchy())
            if (auto* m = g->GetComponent<Minimap>()) return m;
    return nullptr;
}

void Minimap::OnEnable() {
    auto& v = live();
    // Removing first means a repeated enable moves the map to the back instead of listing it
    // twice.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

void Minimap::OnDisable() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

glm::vec4 Minimap::screenRect() const {
    // At a screen height of 1080, s is 1.5, so the default size of 180 becomes 270 pixels and the
    // margin of 16 becomes 24.
    float s = float(Screen::height()) / 720.0f;
    float d = size * s, m = margin * s;
    float w = float(Screen::width()), h = float(Screen::height());
    float x = (corner == MinimapCorner::TopLeft || corner == MinimapCorner::BottomLeft) ? m : w - m - d;
    // Y grows upwards here, so the bottom corners start at the margin and the top ones are
    // measured down from h.
    float y = (corner == MinimapCorner::BottomLeft || corner == MinimapCorner::BottomRight) ? m : h - m - d;
    return {x, y, d, d};
}

bool Minimap::project(const glm::vec3& world, glm::vec2& screen) const {
    Transform* t = target.get();
    glm::vec4 r = screenRect();
    glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    glm::vec3 origin = t ? t->position() : glm::vec3(0.0f);
    glm::vec2 d(world.x - origin.x, world.z - origin.z); // x right, z up the map
    if (rotateWithTarget && t) {
        glm::vec3 f = t->forward();
        // Turns the offset so that the heading points up. Facing +X gives a yaw of 90 degrees, and
        // a point ahead at (1, 0) becomes (0, 1).
        float yaw = std::atan2(f.x, f.z);
        float c = std::cos(yaw), s = std::sin(yaw);
        d = glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    // The floor keeps the division below away from zero.
    float range = std::max(0.1f, worldRange);
    if (glm::length(d) > range) return false;
    // With a range of 40 and a map 180 pixels wide, an offset of 20 lands 45 pixels from the
    // centre.
    screen = centre + d / range * (r.z * 0.5f);
    return true;
}

void Minimap::draw(Draw2D& d) const {
    glm::vec4 r = screenRect();
    float s = float(Screen::height()) / 720.0f;
    float border = std::max(1.0f, 2.0f * s);
    d.rect({r.x - border, r.y - border, r.z + 2 * border, r.w + 2 * border}, borderColor, disc());
    d.rect(r, backgroundColor, disc());
    for (MinimapMarker* m : RenderSystem::markers()) {
        if (!m->visible || !m->gameObject()->activeInHierarchy()) continue;
        glm::vec2 p;
        if (!project(m->transform()->position(), p)) continue;
        float ms = m->size * s;
        d.rect({p.x - ms * 0.5f, p.y - ms * 0.5f, ms, ms}, m->color, disc());
    }
    // The player: an arrow along the heading (up when the map turns with the player).
    glm::vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    glm::vec2 up(0.0f, 1.0f);
    if (!rotateWithTarget && target) {
        glm::vec3 f = target->forward();
        glm::vec2 f2(f.x, f.z);
        // A target looking straight up or down has no heading on the map; normalising that would
        // give NaN, so the arrow stays upright.
        if (glm::length(f2) > 1e-4f) up = glm::normalize(f2);
    }
    glm::vec2 right(up.y, -up.x);
    float a = 9.0f * s;
    Vertex2D v[3];
    // At s = 1 the tip lies 9 pixels ahead of the centre and the rear corners 5.4 behind and 6.3
    // to each side.
    glm::vec2 pts[3] = {c + up * a, c - up * a * 0.6f + right * a * 0.7f, c - up * a * 0.6f - right * a * 0.7f};
    for (int i = 0; i < 3; ++i) {
        v[i].position = pts[i];
        v[i].uv = {0.5f, 0.5f};
        // Clamped before the cast, because converting an out-of-range float to an 8-bit integer is
        // undefined.
        for (int k = 0; k < 4; ++k) v[i].color[k] = std::uint8_t(std::clamp(playerColor[k], 0.0f, 1.0f) * 255.0f);
        v[i].glyph = 0.0f;
    }
    std::uint32_t idx[3] = {0, 1, 2};
    d.triangles(v, 3, idx, 3, nullptr);
}

} // namespace gs
