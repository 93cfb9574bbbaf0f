#pragma once
// Small signal-processing parts of the sound generator. Everything is deterministic: the
// random source is our own, so the same description gives the same bytes on every run.

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

// xoshiro256** seeded through splitmix64.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) {
        for (auto& s : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            s = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }                             // [-1, 1)
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

// A random value in [-1, 1] that glides to a new target `rate` times a second.
class SmoothRandom {
public:
    SmoothRandom(std::uint64_t seed, double rate, double sampleRate)
        : rng_(seed), step_(rate / sampleRate), a_(rng_.bipolar()), b_(rng_.bipolar()) {}
    double next() {
        phase_ += step_;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            a_ = b_;
            b_ = rng_.bipolar();
        }
        double t = phase_ * phase_ * (3.0 - 2.0 * phase_);
        return a_ + (b_ - a_) * t;
    }

private:
    Rng rng_;
    double step_, a_, b_, phase_ = 0;
};

// Topology-preserving state-variable filter: stable while its cutoff moves.
class Svf {
public:
    void set(double cutoff, double q, double sampleRate) {
        g_ = std::tan(kPi * cutoff / sampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Low-pass, band-pass normalised to unity at the peak, high-pass.
    void tick(double x, double& lp, double& bp, double& hp) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        lp = v2;
        bp = k_ * v1;
        hp = x - k_ * v1 - v2;
    }

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// PolyBLEP correction for a unit step at phase 0 of an oscillator advancing dt per sample.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2π·phase) for a phase in [0, 1), from a table: oscillators call this millions of times.
inline double sinCycle(double phase) {
    constexpr int kSize = 4096;
    static const std::vector<double> table = [] {
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i) t[std::size_t(i)] = std::sin(2 * kPi * i / kSize);
        return t;
    }();
    double x = (phase - std::floor(phase)) * kSize;
    auto i = std::size_t(x);
    double f = x - double(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

} // namespace soundgen
