#include "platform/services/AdScheduler.h"

#include <algorithm>

namespace gs {

void AdScheduler::after(double seconds, std::function<void()> work) {
    timers_.push_back({now_ + std::max(0.0, seconds), seq_++, std::move(work)});
}

void AdScheduler::post(std::function<void()> event) { events_.push_back(std::move(event)); }

void AdScheduler::update(double dt) {
    now_ += std::max(0.0, dt);
    // Due timers in time order; work may add timers, which wait for a later update if not due.
    for (;;) {
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (due == timers_.end() || due->due > now_) break;
        auto work = std::move(due->work);
        timers_.erase(due);
        if (work) work();
    }
    std::vector<std::function<void()>> batch;
    batch.swap(events_);
    for (auto& e : batch)
        if (e) e();
}

void AdScheduler::clear() {
    timers_.clear();
    events_.clear();
}

} // namespace gs
