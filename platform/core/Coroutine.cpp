/*
 * Turns each co_await inside a routine into a RoutineWait that says when it may resume.
 * await_transform() builds the wait, and the Awaiter moves it into the promise as the routine
 * suspends. Time and frame waits hold an absolute end point, fixed when the co_await is reached.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace gs {

void Coroutine::promise_type::unhandled_exception() {
    // Rethrowing gives access to the message. The handlers swallow the exception, so the routine
    // goes on to its final suspend point and the code that resumed it sees no throw.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("core", std::string("a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::error("core", "a routine ended with an unknown exception");
    }
}

using Awaiter = Coroutine::promise_type::Awaiter;

Awaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::ScaledTime;
    // With time() at 10.0 and a wait of 0.5, until becomes 10.5.
    wait.until = World::get().time() + double(w.seconds);
    return {this, std::move(wait)};
}

Awaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::RealTime;
    wait.until = World::get().unscaledTime() + double(w.seconds);
    return {this, std::move(wait)};
}

Awaiter Coroutine::promise_type::await_transform(NextFrame) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Frame;
    wait.frame = World::get().frameCount() + 1;
    return {this, std::move(wait)};
}

Awaiter Coroutine::promise_type::await_transform(WaitUntil w) { return conditionAwaiter(std::move(w.condition)); }

Awaiter Coroutine::promise_type::conditionAwaiter(std::function<bool()> condition) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.condition = std::move(condition);
    return {this, std::move(wait)};
}

Awaiter Coroutine::promise_type::await_transform(Coroutine&& inner) {
    // Without an owner the inner routine is not started, h is null and the wait is over at its
    // first check.
    Behaviour* owner = state ? state->owner : nullptr;
    CoroutineHandle h = owner ? World::get().startRoutine(owner, std::move(inner)) : nullptr;
    return await_transform(h);
}

Awaiter Coroutine::promise_type::await_transform(const std::shared_ptr<RoutineState>& handle) {
    // The copy keeps the state alive while the routine waits; a null handle counts as done.
    std::shared_ptr<RoutineState> keep = handle;
    return conditionAwaiter([keep] { return !keep || keep->done; });
}

} // namespace gs
