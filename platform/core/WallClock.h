#pragma once
// The one wall clock of the game: the date and time the player lives in, for what waits for
// real days and hours (the daily bonus, the chest, reminders). Nothing else reads the system's
// clock, and the frame clock never follows this one.
//
// Local ticks are 100-nanosecond steps of local time since 0001-01-01 00:00. The automation
// console moves the clock for tests: `clock advance SECONDS` shifts it, `clock set TICKS` fixes
// it at a local time from which it then only moves with `clock advance` (never by itself), so a
// scripted run reads the same times on any machine.

#include <cstdint>

namespace gs {

class WallClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // 1970-01-01 00:00 in ticks since 0001-01-01.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // The last tick of 9999-12-31, the latest date the game's dates can name. The clock never
    // leaves 0 .. kMaxTicks: advancing past either end stops there.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static std::int64_t nowLocalTicks();
    static std::int64_t nowUtcTicks();
    // Local time minus UTC, in ticks (0 while the clock is fixed, so fixed runs agree anywhere).
    static std::int64_t utcOffsetTicks();
    // Seconds since 1970 in UTC.
    static std::int64_t nowUnixSeconds();

    static void advance(double seconds);
    // Refuses (false) a time outside 0 .. kMaxTicks.
    static bool set(std::int64_t localTicks);
    // Back to the system's clock (tests).
    static void reset();

    // The packed date-time form of a local time: UTC ticks with the top bit marking a local
    // time, as a signed 64-bit number (negative); fromBinary reads it back as local ticks.
    // fromBinary also accepts plain tick counts (top bits clear), taken as local.
    static std::int64_t toBinary(std::int64_t localTicks);
    static std::int64_t fromBinary(std::int64_t packed);

    static void registerConsole();
};

} // namespace gs
