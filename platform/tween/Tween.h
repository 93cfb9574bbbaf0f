#pragma once
// The value-animation facility: tweens of an object's position, scale and rotation, and of plain
// values handed to a method by name at every update.
//
// - Tweens advance in the frame's tween phase on scaled game time, so they stand still while the
//   time scale is 0 (unless args.ignoretimescale). A tween issued at game time T with delay w
//   starts at T + w.
// - A move, scale or rotate tween that starts (its delay over) while one of the same operation
//   ("scale to", "scale from", "move by", ...) runs on the same object replaces the running one;
//   if the two are identical in every parameter the new one is dropped instead. A tween still
//   waiting out its delay is not running: it neither replaces nor is replaced until it starts.
//   Value tweens never replace each other.
// - "From" tweens put the object at the start value at once, so it waits there through the delay.
// - A tween of duration 0 jumps to its end value at its first update after the delay, then calls
//   its completion, whatever its loop type. Other looping tweens (loop, pingPong) never complete.
// - Tweens keep running while their object is inactive; callbacks by name reach active objects
//   only, as messages do. A destroyed object takes its tweens with it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenArgs.h"

namespace gs {

// Kinds of tween for the replacement rule: a new tween replaces a running one of its own kind.
enum class TweenKind { Move, Scale, Rotate, Shake, Value };

// Names one issued tween; 0 names none.
using TweenId = std::uint64_t;

// What a live tween was asked to do, for tools, the console and tests.
struct TweenInfo {
    TweenId id = 0;
    TweenKind kind = TweenKind::Value;
    std::string method; // "to", "from", "by", "shake", "value"
    TweenArgs args;
    bool started = false; // past its delay
    float duration = 0;   // resolved from the speed once started; until then args.time
    glm::vec3 amount{0};  // the vector given to the operation (for values: x = from, y = to)
};

class Tween {
public:
    // Scale (always the local scale). The vector forms animate all three axes; the args-only
    // forms animate the axes given in args.x / y / z.
    static TweenId ScaleTo(GameObject* obj, const glm::vec3& scale, const TweenArgs& args = {});
    static TweenId ScaleTo(GameObject* obj, const TweenArgs& args);
    static TweenId ScaleFrom(GameObject* obj, const glm::vec3& scale, const TweenArgs& args = {});
    static TweenId ScaleFrom(GameObject* obj, const TweenArgs& args);

    // Position, in world space or with args.islocal in the parent's space.
    static TweenId MoveTo(GameObject* obj, const glm::vec3& position, const TweenArgs& args = {});
    static TweenId MoveTo(GameObject* obj, const TweenArgs& args);
    static TweenId MoveBy(GameObject* obj, const glm::vec3& amount, const TweenArgs& args = {});
    static TweenId MoveFrom(GameObject* obj, const glm::vec3& position, const TweenArgs& args = {});
    static TweenId MoveFrom(GameObject* obj, const TweenArgs& args);

    // Rotation as Euler angles in degrees, back to the rotation the object had.
    static TweenId RotateFrom(GameObject* obj, const glm::vec3& eulerDegrees, const TweenArgs& args = {});
    static TweenId RotateFrom(GameObject* obj, const TweenArgs& args);
    // Random rotation offsets of up to `amount` degrees per axis, dying away over the duration.
    static TweenId ShakeRotation(GameObject* obj, const glm::vec3& amount, const TweenArgs& args = {});

    // Plain values: args.onupdate is called on args.onupdatetarget (default obj) with the
    // current value at every update.
    static TweenId ValueTo(GameObject* obj, float from, float to, const TweenArgs& args);
    static TweenId ValueTo(GameObject* obj, int from, int to, const TweenArgs& args);
    static TweenId ValueTo(GameObject* obj, const glm::vec2& from, const glm::vec2& to, const TweenArgs& args);

    // Every operation returns the id of the tween that now does the work: the new one, or the
    // running one an identical request was dropped for (0 for a missing object).

    // Ends tweens without their completion calls.
    static void Stop(TweenId id);
    static void Stop(GameObject* obj);
    static void StopAll();

    static bool IsRunning(TweenId id); // issued and neither finished, stopped nor replaced

    // Live tweens of one object (or of all objects), in the order they were issued.
    static std::size_t Count(GameObject* obj = nullptr);
    static std::vector<TweenInfo> Of(GameObject* obj);

    // Advances every tween to the current game time. The world's tween phase calls it; it is
    // public so that tools can drive tweens outside a frame.
    static void UpdateAll();
};

} // namespace gs

GS_ENUM_NAMES(gs::TweenKind, {"Move", 0}, {"Scale", 1}, {"Rotate", 2}, {"Shake", 3}, {"Value", 4})
