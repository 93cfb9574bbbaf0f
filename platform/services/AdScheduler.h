#pragma once
// The clock and event queue of an ad SDK substitute: timed work (a load answering after its
// delay) and events posted for delivery. Both run only in update(), which the services module
// calls between frames on the main thread, so events never reach game code mid-frame.

#include <functional>
#include <vector>

namespace gs {

class AdScheduler {
public:
    double now() const { return now_; }
    void after(double seconds, std::function<void()> work);
    void post(std::function<void()> event);

    // Advances the clock, runs the work that is due, then delivers the events posted so far
    // (events posted while delivering wait for the next update).
    void update(double dt);
    void clear();

private:
    struct Timer {
        double due;
        unsigned long long seq;
        std::function<void()> work;
    };
    double now_ = 0.0;
    unsigned long long seq_ = 0;
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> events_;
};

} // namespace gs
