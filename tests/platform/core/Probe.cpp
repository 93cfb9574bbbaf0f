/*
 * Holds the event log shared by the probes and registers Probe's fields and methods under string
 * names, which is how scene files, delayed calls and messages reach them.
 */
#include "Probe.h"

namespace gs::test {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

Coroutine Probe::Ticker() {
    for (;;) {
        // Counting comes before the wait, so the first tick falls at the start and not after 0.5
        // s.
        ++ticks;
        co_await WaitForSeconds{0.5f};
    }
}

} // namespace gs::test

using gs::test::Probe;
GS_REGISTER_COMPONENT_AS(gs::test::Probe, Probe)
void Probe::Reflect(gs::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("hits", &Probe::hits)
        .field("amount", &Probe::amount)
        .field("other", &Probe::other)
        .field("buddy", &Probe::buddy)
        .field("numbers", &Probe::numbers)
        .field("ticks", &Probe::ticks)
        .method("Hit", &Probe::Hit)
        .method("Damage", &Probe::Damage)
        .method("Twice", &Probe::Twice)
        .method("Describe", &Probe::Describe)
        .method("Ticker", &Probe::Ticker);
}
