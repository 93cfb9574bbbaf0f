/*
 * Moves an object along a chain of straight segments by distance covered. StartMove has rebuild
 * copy the path's points and their running lengths, then puts the object on the first point; each
 * Update advances travelled_ and at() turns that distance into a position. Since the points are
 * copies, waypoints that move during a run are not followed until StartMove or SetPath copies them
 * again.
 */
#include "platform/nav/WaypointMover.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/WaypointPath.h"

namespace gs {

GS_REGISTER_COMPONENT(WaypointMover)

void WaypointMover::Reflect(TypeBuilder<WaypointMover>& t) {
    t.field("pathContainer", &WaypointMover::pathContainer)
        .field("speed", &WaypointMover::speed)
        .field("timeBased", &WaypointMover::timeBased)
        .field("onStart", &WaypointMover::onStart)
        .field("moveToPath", &WaypointMover::moveToPath)
        .field("orientToPath", &WaypointMover::orientToPath)
        .field("loopType", &WaypointMover::loopType)
        .field("endMessage", &WaypointMover::endMessage)
        .method("StartMove", &WaypointMover::StartMove)
        .method("Stop", &WaypointMover::Stop)
        .method("Pause", &WaypointMover::Pause)
        .method("Resume", &WaypointMover::Resume)
        .method("ChangeSpeed", &WaypointMover::ChangeSpeed);
}

void WaypointMover::SetPath(WaypointPath* path) {
    pathContainer.reset(path);
    if (moving_) rebuild();
}

void WaypointMover::rebuild() {
    points_.clear();
    lengths_.clear();
    if (pathContainer) points_ = pathContainer->points();
    // The current position becomes the first point, so StartMove's jump to the front leaves the
    // object where it is.
    if (moveToPath && !points_.empty()) points_.insert(points_.begin(), transform()->position());
    float total = 0.0f;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += glm::length(points_[i] - points_[i - 1]);
        lengths_.push_back(total);
    }
}

void WaypointMover::StartMove() {
    rebuild();
    if (points_.empty()) {
        Log::warning("nav", "WaypointMover on " + gameObject()->path() + ": no path to follow");
        moving_ = false;
        return;
    }
    travelled_ = 0.0f;
    backwards_ = false;
    paused_ = false;
    moving_ = true;
    transform()->position(points_.front());
    // Two coinciding points give no direction to look along, so the rotation stays as it was.
    if (orientToPath && points_.size() > 1 && glm::length(points_[1] - points_[0]) > 1e-6f)
        transform()->rotation(Quaternion::LookRotation(points_[1] - points_[0]));
}

void WaypointMover::Stop() {
    moving_ = false;
    paused_ = false;
}
void WaypointMover::Pause() { paused_ = true; }
void WaypointMover::Resume() { paused_ = false; }
void WaypointMover::ChangeSpeed(float value) { speed = value; }

float WaypointMover::progress() const {
    if (lengths_.empty() || lengths_.back() <= 0.0f) return moving_ ? 0.0f : 1.0f;
    return std::clamp(travelled_ / lengths_.back(), 0.0f, 1.0f);
}

glm::vec3 WaypointMover::at(float d) const {
    if (points_.size() == 1 || d <= 0.0f) return points_.front();
    // The first point strictly beyond d ends the segment, which passes over repeated points. As
    // lengths_[0] is 0 and d is positive here, i is at least 1. With lengths 0, 3, 7 and d = 5, i
    // is 2 and t is (5 - 3) / 4 = 0.5.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    if (it == lengths_.end()) return points_.back();
    std::size_t i = std::size_t(it - lengths_.begin());
    float seg = lengths_[i] - lengths_[i - 1];
    float t = seg > 0.0f ? (d - lengths_[i - 1]) / seg : 1.0f;
    return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

void WaypointMover::Start() {
    if (onStart && !moving_) StartMove();
}

void WaypointMover::Update() {
    if (!moving_ || paused_ || points_.empty()) return;
    float total = lengths_.back();
    // With timeBased, speed is a duration: 20 units at speed 4 gives 5 units per second. A
    // duration of zero or less holds the object still.
    float rate = timeBased ? (speed > 0.0f ? total / speed : 0.0f) : speed;
    float step = rate * Time::deltaTime();
    float raw = travelled_ + (backwards_ ? -step : step);
    // A hair short of the end counts as there: frame times do not add up exactly.
    float slack = 1e-4f * std::max(total, 1.0f);
    bool ended = backwards_ ? raw <= slack : raw >= total - slack;
    float d = std::clamp(raw, 0.0f, total);
    glm::vec3 before = transform()->position();
    glm::vec3 p = at(ended ? (backwards_ ? 0.0f : total) : d);
    transform()->position(p);
    if (orientToPath && glm::length(p - before) > 1e-6f) transform()->rotation(Quaternion::LookRotation(p - before));
    travelled_ = d;
    if (!ended) return;
    // What was left of this frame's step carries into the next round.
    float over = backwards_ ? std::max(0.0f, -raw) : std::max(0.0f, raw - total);
    switch (loopType) {
        case WaypointLoop::None: moving_ = false; break;
        case WaypointLoop::Loop: travelled_ = std::min(over, total); break;
        case WaypointLoop::PingPong:
            backwards_ = !backwards_;
            travelled_ = backwards_ ? std::max(0.0f, total - over) : std::min(over, total);
            break;
    }
    // Last: the receiver may stop, restart or destroy the mover.
    if (!endMessage.empty()) gameObject()->SendMessage(endMessage);
}

} // namespace gs
