/*
 * Draws all random numbers from one shared generator, so a replay needs the same seed and the same
 * order of calls. Each Range and value call takes its bits from next.
 */
#include "platform/core/Random.h"

namespace gs {
namespace {
// xoshiro128** : small, fast and specified exactly, so a seed replays the same game anywhere.
struct Source {
    std::uint32_t s[4];
    void seed(std::uint64_t seed) {
        // splitmix64 spreads the seed over the state
        for (int i = 0; i < 4; i += 2) {
            // Two rounds, each yielding 64 bits, fill the four words.
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = std::uint32_t(z);
            s[i + 1] = std::uint32_t(z >> 32);
        }
    }
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t next() {
        std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};
Source& source() {
    // Until InitState is called, draws follow this fixed seed.
    static Source src = [] {
        Source s{};
        s.seed(12345);
        return s;
    }();
    return src;
}
} // namespace

void Random::InitState(std::uint64_t seed) { source().seed(seed); }
std::uint32_t Random::next() { return source().next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // This path draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive; // an empty range yields its lower bound
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    // Scales the draw by the span and keeps the high half: for 0..10, a draw of 2^31 gives 5. The
    // 64-bit arithmetic prevents overflow over the full int range.
    return int(std::int64_t(minInclusive) + std::int64_t((std::uint64_t(next()) * span) >> 32));
}

// Dividing by the largest draw makes 1 itself reachable.
float Random::value() { return float(double(next()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * value(); }

} // namespace gs
