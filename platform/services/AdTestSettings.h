#pragma once
// How the ad SDK substitutes behave: fill rate, load delay and forced failures per network and
// ad format, and the timings of the test ads. Read from content/config/ads_test.json (or the
// file named by GRAVESHIFT_ADS_TEST), so every failure path can be tried by tests and by hand:
//
//   { "seed": 1, "interstitialCloseDelay": 2, "rewardedDuration": 5, "rewardedAutoClose": -1,
//     "admob":      { "initDelay": 0.1, "banner": { "fillRate": 1, "loadDelay": 0.5 },
//                     "interstitial": { ... }, "rewarded": { "failShow": true, ... } },
//     "ironsource": { ... } }
//
// Every key is optional; an unknown key or a value of the wrong type is reported and ignored.

#include <filesystem>
#include <string>
#include <string_view>

namespace gs {

struct AdFormatSettings {
    double fillRate = 1.0;  // chance that a load finds an ad, 0 to 1
    double loadDelay = 1.0; // seconds from a load to its answer
    bool failLoad = false;  // every load fails (an SDK error, not "no fill")
    bool failShow = false;  // every show fails
    std::string rewardName = "coins";
    int rewardAmount = 1;
};

struct AdNetworkSettings {
    double initDelay = 0.1;
    AdFormatSettings banner;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
};

struct AdTestSettings {
    unsigned seed = 1;
    double interstitialCloseDelay = 2.0; // the close button appears after this
    double rewardedDuration = 5.0;       // countdown of a rewarded video
    double interstitialAutoClose = -1.0; // > 0: closes by itself after this (headless runs)
    double rewardedAutoClose = 0.0;      // after the reward: 0 closes at once, > 0 after this,
                                         // < 0 waits for the close button
    AdNetworkSettings admob;
    AdNetworkSettings ironsource;

    // Reads JSON text; problems go to `problems` (one per line) and the defaults stay for them.
    static AdTestSettings fromJson(std::string_view text, std::string* problems = nullptr);
    static AdTestSettings loadFile(const std::filesystem::path& file);
    // GRAVESHIFT_ADS_TEST if set, else Paths::contentDir()/config/ads_test.json; defaults when
    // there is no such file.
    static AdTestSettings loadDefault();
};

} // namespace gs
