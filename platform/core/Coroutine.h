#pragma once
// Routines are C++20 coroutines started on a behaviour:
//
//   gs::Coroutine Zombie::FadeOut() {
//       co_await gs::WaitForSeconds{0.5f};
//       co_await gs::NextFrame{};
//       co_await download;           // anything with isDone(), held by shared_ptr or reference
//   }
//   StartCoroutine(FadeOut());
//
// A routine runs at once up to its first wait, then resumes in the routine phase of the frame
// in which its wait is over. Waits count scaled game time unless they say otherwise. A routine
// ends with its behaviour, when its object is deactivated, or when it is stopped.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace gs {

class Behaviour;
struct RoutineState;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, Frame, Condition };
    Kind kind = Kind::None;
    double until = 0.0;
    long long frame = 0;
    std::function<bool()> condition;
};

class Coroutine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<RoutineState> state;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type* promise;
            RoutineWait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
            void await_resume() const noexcept {}
        };

        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
        // Waiting for another routine: it is started on the same behaviour.
        Awaiter await_transform(Coroutine&& inner);
        Awaiter await_transform(const std::shared_ptr<RoutineState>& handle);

        template <class Op>
        Awaiter await_transform(const std::shared_ptr<Op>& op) {
            std::shared_ptr<Op> keep = op;
            return conditionAwaiter([keep] { return !keep || keep->isDone(); });
        }
        template <class Op>
        requires requires(Op& o) { o.isDone(); }
        Awaiter await_transform(Op& op) {
            Op* p = &op;
            return conditionAwaiter([p] { return p->isDone(); });
        }

    private:
        Awaiter conditionAwaiter(std::function<bool()> condition);
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// Shared between the scheduler and whoever started the routine.
struct RoutineState {
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    Behaviour* owner = nullptr;
    std::coroutine_handle<Coroutine::promise_type> handle;
};

using CoroutineHandle = std::shared_ptr<RoutineState>;

} // namespace gs
