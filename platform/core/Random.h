#pragma once
// The one seeded random source of the game. Integer ranges exclude the upper bound, float
// ranges include both ends. The same seed gives the same game on every machine.

#include <cstdint>

namespace gs {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // 0..1 inclusive
    static std::uint32_t next();
};

} // namespace gs
