#pragma once
// A round top-down map in a corner of the HUD: the player in the middle (an arrow along its
// heading), a dot per visible MinimapMarker within range. The play scene gives it the main
// camera's transform as the player's transform.

#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class Draw2D;

enum class MinimapCorner { TopLeft, TopRight, BottomLeft, BottomRight };

class Minimap : public Behaviour {
    GS_COMPONENT(Minimap, Behaviour)
public:
    ~Minimap() override;

    // The live minimap (the last one enabled), or null.
    static Minimap* instance();
    // The live map, or else one in the world that has not woken yet (a scene's objects wake in
    // file order, so a controller's Awake may come before the map's).
    static Minimap* findInScene();

    Ref<Transform> target;    // the player
    float worldRange = 40.0f; // metres from the centre to the edge
    float size = 180.0f;      // diameter at 720 pixels of screen height
    float margin = 16.0f;
    MinimapCorner corner = MinimapCorner::TopRight;
    bool rotateWithTarget = true; // the player's heading points up
    glm::vec4 backgroundColor{0.02f, 0.04f, 0.03f, 0.55f};
    glm::vec4 borderColor{0.6f, 0.7f, 0.6f, 0.8f};
    glm::vec4 playerColor{0.35f, 0.85f, 1.0f, 1.0f};

    void SetTarget(Transform* t) { target.reset(t); }

    // Screen rectangle of the map (x, y, width, height in pixels).
    glm::vec4 screenRect() const;
    // Where a world position shows on screen; false when outside the map's range.
    bool project(const glm::vec3& world, glm::vec2& screen) const;

    void draw(Draw2D& d) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace gs

GS_ENUM_NAMES(gs::MinimapCorner, {"TopLeft", 0}, {"TopRight", 1}, {"BottomLeft", 2}, {"BottomRight", 3})
