/*
 * Keeps one adjustable wall clock in 100-nanosecond ticks. Either it follows the system's time
 * plus an accumulated shift, or it stands at a fixed local time with a UTC offset of zero. UTC and
 * Unix times are derived from the local time, and a console command, added when the module starts,
 * reads and moves the clock.
 */
#include "platform/core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/core/Commands.h"
#include "platform/core/Module.h"

namespace gs {
namespace {

struct ClockState {
    bool fixed = false;
    std::int64_t fixedLocal = 0;
    std::int64_t shift = 0; // ticks added by `advance` while following the system
};

// Built on first use, so the clock also works for callers that run during static initialisation.
ClockState& state() {
    static ClockState s;
    return s;
}

std::int64_t systemUtcTicks() {
    auto d = std::chrono::system_clock::now().time_since_epoch();
    return WallClock::kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(d).count();
}

// The offset in force at this moment, daylight saving included and positive east of Greenwich: one
// hour is 36,000,000,000 ticks.
std::int64_t systemOffsetTicks() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return std::int64_t(local.tm_gmtoff) * WallClock::kTicksPerSecond;
}

constexpr std::uint64_t kLocalBit = 0x8000'0000'0000'0000ull;
// The low 62 bits hold the ticks; kMaxTicks is below 2^62, so a time on the calendar fits.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;

} // namespace

std::int64_t WallClock::utcOffsetTicks() { return state().fixed ? 0 : systemOffsetTicks(); }

std::int64_t WallClock::nowLocalTicks() {
    const ClockState& s = state();
    if (s.fixed) return s.fixedLocal;
    // A clock shifted to an end of the calendar stays there as real time goes on.
    return std::clamp(systemUtcTicks() + systemOffsetTicks() + s.shift, std::int64_t(0), kMaxTicks);
}

std::int64_t WallClock::nowUtcTicks() { return nowLocalTicks() - utcOffsetTicks(); }

std::int64_t WallClock::nowUnixSeconds() { return (nowUtcTicks() - kUnixEpochTicks) / kTicksPerSecond; }

void WallClock::advance(double seconds) {
    // NaN fails both range comparisons below and would reach llround, whose result is then
    // unspecified.
    if (std::isnan(seconds)) return;
    const std::int64_t now = std::clamp(nowLocalTicks(), std::int64_t(0), kMaxTicks);
    // Compared in double, so that no shift, however large, overflows: it stops at the end.
    const double wanted = seconds * double(kTicksPerSecond);
    // At tick 50, for example, advance(-1) wants -10,000,000 ticks, which is below -50, so moved
    // is -50 and the clock stops at 0.
    std::int64_t moved;
    if (wanted >= double(kMaxTicks - now))
        moved = kMaxTicks - now;
    else if (wanted <= -double(now))
        moved = -now;
    else
        moved = std::int64_t(std::llround(wanted));
    ClockState& s = state();
    if (s.fixed)
        s.fixedLocal += moved;
    else
        s.shift += moved;
}

bool WallClock::set(std::int64_t localTicks) {
    // Checked before the state changes, so a refused time leaves the clock as it was.
    if (localTicks < 0 || localTicks > kMaxTicks) return false;
    state().fixed = true;
    state().fixedLocal = localTicks;
    return true;
}

void WallClock::reset() { state() = ClockState{}; }

std::int64_t WallClock::toBinary(std::int64_t localTicks) {
    // With an offset of one hour, local tick 36,000,000,005 is packed as 5 plus the top bit, and
    // fromBinary adds the hour back.
    const std::uint64_t utc = std::uint64_t(localTicks - utcOffsetTicks()) & kTicksMask;
    return std::int64_t(utc | kLocalBit);
}

std::int64_t WallClock::fromBinary(std::int64_t packed) {
    const std::uint64_t bits = std::uint64_t(packed);
    const auto ticks = std::int64_t(bits & kTicksMask);
    if (bits & kLocalBit) return ticks + utcOffsetTicks();
    return ticks;
}

namespace {
CommandReply clockCommand(const std::vector<std::string>& args) {
    const std::string usage = "usage: clock [advance SECONDS|set TICKS]";
    if (args.empty()) return CommandReply::Ok(std::to_string(WallClock::nowLocalTicks()));
    if (args.size() != 2) return CommandReply::Err(usage);
    try {
        std::size_t used = 0;
        if (args[0] == "advance") {
            double s = std::stod(args[1], &used);
            // stod stops at the first character it can't use, so used exposes trailing text as in
            // 5x. It also accepts inf and nan, which isfinite refuses.
            if (used != args[1].size() || !std::isfinite(s)) return CommandReply::Err("not a number of seconds: " + args[1]);
            WallClock::advance(s);
        } else if (args[0] == "set") {
            long long t = std::stoll(args[1], &used);
            if (used != args[1].size() || !WallClock::set(t))
                return CommandReply::Err("not a tick count from 0 to " + std::to_string(WallClock::kMaxTicks) + ": " + args[1]);
        } else {
            return CommandReply::Err(usage);
        }
    } catch (const std::exception&) {
        return CommandReply::Err("not a number: " + args[1]);
    }
    return CommandReply::Ok(std::to_string(WallClock::nowLocalTicks()));
}

class WallClockModule : public Module {
public:
    const char* name() const override { return "wall clock"; }
    int order() const override { return 1; }
    bool start(const AppConfig&) override {
        WallClock::registerConsole();
        return true;
    }
};

// Initialising this constant adds the module; m is static, so the pointer handed over stays valid.
const bool registered = [] {
    static WallClockModule m;
    Modules::add(&m);
    return true;
}();
} // namespace

void WallClock::registerConsole() { Commands::add("clock", clockCommand); }

} // namespace gs
