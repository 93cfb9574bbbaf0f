#pragma once
// Moves its object along a WaypointPath, straight from point to point at `speed` units per
// second (or, with `timeBased`, through the whole path in `speed` seconds), facing the way it
// goes. At the end it calls `endMessage` by name on its object, then stops, starts over or turns
// back as `loopType` says.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class WaypointPath;

enum class WaypointLoop : int { None = 0, Loop = 1, PingPong = 2 };

class WaypointMover : public Behaviour {
    GS_COMPONENT(WaypointMover, gs::Behaviour)
public:
    Ref<WaypointPath> pathContainer;
    float speed = 5.0f;
    bool timeBased = false;
    bool onStart = false;    // start moving on the first frame
    bool moveToPath = false; // fly from where it is to the first point instead of jumping there
    bool orientToPath = true;
    WaypointLoop loopType = WaypointLoop::None;
    std::string endMessage; // e.g. "DamagetoPlayer"

    void SetPath(WaypointPath* path);
    void StartMove();
    void Stop();
    void Pause();
    void Resume();
    void ChangeSpeed(float value);
    bool isMoving() const { return moving_ && !paused_; }
    // How far along the path it is, 0..1.
    float progress() const;

    void Start() override;
    void Update() override;

private:
    void rebuild();
    glm::vec3 at(float distance) const;

    std::vector<glm::vec3> points_;
    std::vector<float> lengths_; // cumulative, one per point
    float travelled_ = 0.0f;
    bool moving_ = false;
    bool paused_ = false;
    bool backwards_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::WaypointLoop, {"None", 0}, {"Loop", 1}, {"PingPong", 2})
