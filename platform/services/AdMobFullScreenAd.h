#pragma once
// What the AdMob substitute's two full-screen formats (AdMobInterstitialAd, AdMobRewardedAd)
// do alike: the load, and the checks and the failure report of a show. `format` picks the
// format's test settings; they are read when used, so a change of settings meanwhile counts.

#include <string>

#include "platform/services/AdTestSettings.h"

namespace gs::admob {

using FormatOf = AdFormatSettings AdNetworkSettings::*;

// One load at a time and none while the ad shows. The outcome the test settings decide comes
// after their load delay, and its event one services pump later; a load overtaken by a newer
// one, or an ad destroyed meanwhile, reports nothing.
template <class Ad>
void loadAd(Ad& ad, FormatOf format);

// A show that cannot go on: the loaded ad is spent and its failure event follows.
template <class Ad>
void failShow(Ad& ad, std::string message);

// Whether a show may go on to the screen: not without a loaded ad (logged, nothing shown, no
// event), and not when the test settings fail this format's shows (reported as a failure).
template <class Ad>
bool mayShow(Ad& ad, FormatOf format, const char* what);

} // namespace gs::admob
