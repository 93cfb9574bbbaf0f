#pragma once
// Values of the AdMob-style SDK substitute.

#include <string>

namespace gs {

struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

struct AdMobReward {
    std::string type;
    double amount = 0.0;
};

} // namespace gs
