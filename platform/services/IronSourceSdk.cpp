/*
 * Simulates ad loading and showing with timers and flags, and reports the outcome through events.
 * A load waits on scheduler_, then decideLoad() picks success or an error, a flag such as
 * interstitialReady_ records it and an event is posted. A show checks those flags, gives the stage
 * a description with callbacks, and the callbacks post the later events. init() has to come first,
 * and its delay has to pass before a load is accepted. Nothing moves unless update() runs, because
 * it drives the scheduler. The two full-screen formats share showing_, so one blocks the other.
 */
#include "platform/services/IronSourceSdk.h"

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"
#include "platform/services/TestAdStage.h"

namespace gs {
namespace {
// Null until shared() first runs. sharedIfCreated() hands out that null, so a caller can look for
// the SDK without creating it.
IronSourceSdk* g_shared = nullptr;
}

IronSourceSdk& IronSourceSdk::shared() {
    // Never destroyed: handlers of components may still be removed during exit.
    if (!g_shared) g_shared = new IronSourceSdk(AdTestSettings::loadDefault(), &TestAdStage::shared());
    return *g_shared;
}

IronSourceSdk* IronSourceSdk::sharedIfCreated() { return g_shared; }

// The seed is read from settings_, not from the parameter, which has been moved from by then. This
// relies on settings_ being declared before random_ in the class.
IronSourceSdk::IronSourceSdk(AdTestSettings settings, TestAdStage* stage)
    : settings_(std::move(settings)), stage_(stage ? stage : &TestAdStage::shared()), random_(settings_.seed + 1) {
    stage_->setTimings(settings_.interstitialCloseDelay, settings_.rewardedDuration, settings_.interstitialAutoClose,
                       settings_.rewardedAutoClose);
}

// The callbacks held by the stage capture this, so the banner and an open ad are taken down before
// the object goes. dismiss() is called just when showing_ is set, because a full-screen ad on the
// stage may belong to someone else.
IronSourceSdk::~IronSourceSdk() {
    destroyBanner();
    if (showing_) {
        showing_ = false;
        stage_->dismiss();
    }
}

// Reseeding restarts the sequence of fill rolls, so the same seed and the same calls give the same
// results again. Timers already running keep their old delay, but their fill decision uses the new
// settings, because it reads settings_ when the timer fires.
void IronSourceSdk::setSettings(const AdTestSettings& settings) {
    settings_ = settings;
    random_.seed(settings_.seed + 1);
    stage_->setTimings(settings_.interstitialCloseDelay, settings_.rewardedDuration, settings_.interstitialAutoClose,
                       settings_.rewardedAutoClose);
}

std::string IronSourceSdk::version() { return "test substitute 1.0"; }

void IronSourceSdk::validateIntegration() {
    Log::info("ads", "ironSource test SDK: integration verified (test ads only, no network adapters)");
}

void IronSourceSdk::init(std::string appKey) {
    // initStarted_ is set at once and initialised_ after the delay. A second call in between or
    // later is ignored, and the first app key stays.
    if (initStarted_) return;
    initStarted_ = true;
    appKey_ = std::move(appKey);
    Log::info("ads", "ironSource test SDK initialising with app key \"" + printableForLog(appKey_) + "\"");
    scheduler_.after(settings_.ironsource.initDelay, [this] {
        initialised_ = true;
        loadRewardedVideo();
    });
}

// Code 0 means the load succeeded. A forced failure is decided before the roll and so uses up no
// random number, and neither does a fill rate of 1.0 or more.
IronSourceError IronSourceSdk::decideLoad(const AdFormatSettings& format) {
    if (format.failLoad) return {IronSourceError::kForced, "Load failed (forced by the ad test settings)"};
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The roll lies in [0, 1). With a fill rate of 0.25, a roll of 0.1 fills and 0.3 does not; a
    // rate of 0 fails whatever the roll, since 0 >= 0 holds.
    if (format.fillRate < 1.0 && roll(random_) >= format.fillRate) return {IronSourceError::kNoFill, "No ads to show"};
    return {};
}

// ---- rewarded video: loads by itself, again after every show, and retries after no fill

void IronSourceSdk::loadRewardedVideo() {
    // Lets the calls from init, from a closed ad and from the retry timer overlap without starting
    // two loads or replacing a waiting ad.
    if (rewardedLoading_ || rewardedAvailable_) return;
    rewardedLoading_ = true;
    const AdFormatSettings& f = settings_.ironsource.rewarded;
    scheduler_.after(f.loadDelay, [this] {
        rewardedLoading_ = false;
        const IronSourceError e = decideLoad(settings_.ironsource.rewarded);
        if (e.code != 0) {
            // The real SDK keeps trying in the background; so does this one, at a calm pace.
            const double retry = std::max(1.0, settings_.ironsource.rewarded.loadDelay);
            // The floor of 1.0 matters when loadDelay is tiny: 0 would otherwise retry without a
            // pause, while a delay of 3 still waits 3. No event reports the miss; listeners hear
            // about availability when a load succeeds.
            scheduler_.after(retry, [this] { loadRewardedVideo(); });
            return;
        }
        // The flag is set before the event is posted, so a handler that asks
        // isRewardedVideoAvailable() or shows the ad straight away finds it there.
        rewardedAvailable_ = true;
        scheduler_.post([this] { onRewardedVideoAvailabilityChanged.emit(true); });
    });
}

void IronSourceSdk::showRewardedVideo() {
    // Refusals are posted too, so the failure handler does not run inside the caller's
    // showRewardedVideo().
    auto fail = [this](IronSourceError e) { scheduler_.post([this, e] { onRewardedVideoAdShowFailed.emit(e); }); };
    if (!initialised_) return fail({IronSourceError::kNotInitialised, "init not called"});
    if (!rewardedAvailable_) return fail({IronSourceError::kNoFill, "No ads to show"});
    // showing_ covers ads opened by this object; fullScreen() also covers an ad that something
    // else put on the same stage. The loaded video is kept for a later try.
    if (showing_ || stage_->fullScreen()) return fail({IronSourceError::kAnotherAdShowing, "Another ad is on screen"});
    if (settings_.ironsource.rewarded.failShow)
        return fail({IronSourceError::kForced, "Show failed (forced by the ad test settings)"});
    const AdFormatSettings& f = settings_.ironsource.rewarded;
    // The callbacks below hold copies of the placement, so a setSettings() call while the video
    // plays does not change the reward it was opened with.
    IronSourcePlacement placement;
    placement.rewardName = f.rewardName;
    placement.rewardAmount = f.rewardAmount;

    TestAdFullScreen ad;
    ad.network = "ironSource";
    ad.kind = TestAdKind::Rewarded;
    ad.label = "Test ad: ironSource rewarded video";
    TestAdStage::Callbacks cb;
    cb.onClicked = [this, placement] { scheduler_.post([this, placement] { onRewardedVideoAdClicked.emit(placement); }); };
    cb.onRewardEarned = [this, placement] {
        scheduler_.post([this, placement] {
            // Ended goes out before Rewarded, in one posted step, so no other event comes between
            // them.
            onRewardedVideoAdEnded.emit();
            onRewardedVideoAdRewarded.emit(placement);
        });
    };
    cb.onClosed = [this] {
        // Cleared at once rather than in the posted event, so that a Closed handler can already
        // show another ad.
        showing_ = false;
        scheduler_.post([this] { onRewardedVideoAdClosed.emit(); });
        loadRewardedVideo();
    };
    stage_->openFullScreen(ad, std::move(cb)); // the stage was checked free above
    showing_ = true;
    // Has to be false by the time the ad closes, or loadRewardedVideo() in onClosed would return
    // early and no next video would load.
    rewardedAvailable_ = false;
    scheduler_.post([this] {
        onRewardedVideoAdOpened.emit();
        onRewardedVideoAvailabilityChanged.emit(false);
        onRewardedVideoAdStarted.emit();
    });
}

// ---- interstitial

void IronSourceSdk::loadInterstitial() {
    if (!initialised_) {
        scheduler_.post([this] { onInterstitialAdLoadFailed.emit({IronSourceError::kNotInitialised, "init not called"}); });
        return;
    }
    // A repeated call while loading or with an ad waiting does nothing and raises no event of its
    // own.
    if (interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    scheduler_.after(settings_.ironsource.interstitial.loadDelay, [this] {
        interstitialLoading_ = false;
        const IronSourceError e = decideLoad(settings_.ironsource.interstitial);
        // Unlike rewarded video, a failed interstitial load is not retried here; the caller gets
        // the error event and has to call loadInterstitial() again.
        interstitialReady_ = e.code == 0;
        scheduler_.post([this, e] {
            if (e.code == 0)
                onInterstitialAdReady.emit();
            else
                onInterstitialAdLoadFailed.emit(e);
        });
    });
}

void IronSourceSdk::showInterstitial() {
    auto fail = [this](IronSourceError e) { scheduler_.post([this, e] { onInterstitialAdShowFailed.emit(e); }); };
    // There is no separate check for init, because interstitialReady_ can become true only through
    // a load, and loads are refused before init is done.
    if (!interstitialReady_) return fail({IronSourceError::kNoFill, "No ads to show"});
    if (showing_ || stage_->fullScreen()) return fail({IronSourceError::kAnotherAdShowing, "Another ad is on screen"});
    // Cleared after the busy check, so a blocked show keeps its ad, but before the forced failure,
    // which therefore uses the ad up.
    interstitialReady_ = false; // one load, one show
    if (settings_.ironsource.interstitial.failShow)
        return fail({IronSourceError::kForced, "Show failed (forced by the ad test settings)"});
    TestAdFullScreen ad;
    ad.network = "ironSource";
    ad.kind = TestAdKind::Interstitial;
    ad.label = "Test ad: ironSource interstitial";
    TestAdStage::Callbacks cb;
    cb.onClicked = [this] { scheduler_.post([this] { onInterstitialAdClicked.emit(); }); };
    // No new load starts on close, in contrast to rewarded video.
    cb.onClosed = [this] {
        showing_ = false;
        scheduler_.post([this] { onInterstitialAdClosed.emit(); });
    };
    stage_->openFullScreen(ad, std::move(cb)); // the stage was checked free above
    showing_ = true;
    scheduler_.post([this] {
        onInterstitialAdOpened.emit();
        onInterstitialAdShowSucceeded.emit();
    });
}

// ---- banner

void IronSourceSdk::loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) {
    if (!initialised_) {
        scheduler_.post([this] { onBannerAdLoadFailed.emit({IronSourceError::kNotInitialised, "init not called"}); });
        return;
    }
    destroyBanner(); // one banner at a time: a new load replaces the old one
    TestAdBanner b;
    b.network = "ironSource";
    switch (size) {
        case IronSourceBannerSize::Banner: b.width = 320, b.height = 50; break;
        case IronSourceBannerSize::Large: b.width = 320, b.height = 90; break;
        case IronSourceBannerSize::Rectangle: b.width = 300, b.height = 250; break;
    }
    b.position = position == IronSourceBannerPosition::Top ? AdPosition::Top : AdPosition::Bottom;
    b.label = "Test ad: ironSource banner " + std::to_string(b.width) + "x" + std::to_string(b.height);
    // The banner is registered before its load finishes. Its id gives hideBanner() and
    // destroyBanner() something to act on meanwhile.
    bannerId_ = stage_->addBanner(b, [this] {
        scheduler_.post([this] {
            onBannerAdClicked.emit();
            onBannerAdScreenPresented.emit();
            onBannerAdLeftApplication.emit();
            onBannerAdScreenDismissed.emit();
        });
    });
    bannerHidden_ = false;
    // Marks this load so that its timer can tell whether it is still wanted. The first load gets
    // 1; a second one raises the count to 2 in destroyBanner() and to 3 here, so the first timer
    // finds 1 != 3 and ends without an event.
    const unsigned gen = ++bannerGeneration_;
    scheduler_.after(settings_.ironsource.banner.loadDelay, [this, gen] {
        if (gen != bannerGeneration_ || bannerId_ == 0) return;
        const IronSourceError e = decideLoad(settings_.ironsource.banner);
        bannerLoaded_ = e.code == 0;
        refreshBanner();
        scheduler_.post([this, e] {
            if (e.code == 0)
                onBannerAdLoaded.emit();
            else
                onBannerAdLoadFailed.emit(e);
        });
    });
}

// Visibility needs both a finished load and no hide request. A banner hidden while it loads thus
// stays hidden on arrival until displayBanner() is called.
void IronSourceSdk::refreshBanner() {
    if (bannerId_ == 0) return;
    if (bannerLoaded_ && !bannerHidden_)
        stage_->showBanner(bannerId_);
    else
        stage_->hideBanner(bannerId_);
}

void IronSourceSdk::hideBanner() {
    bannerHidden_ = true;
    refreshBanner();
}

void IronSourceSdk::displayBanner() {
    bannerHidden_ = false;
    refreshBanner();
}

// An id of 0 means no banner, which makes repeated calls harmless. Raising the generation cancels
// a load still under way.
void IronSourceSdk::destroyBanner() {
    if (bannerId_ == 0) return;
    stage_->removeBanner(bannerId_);
    bannerId_ = 0;
    bannerLoaded_ = false;
    ++bannerGeneration_;
}

bool IronSourceSdk::bannerOnScreen() const { return bannerId_ != 0 && stage_->bannerVisible(bannerId_); }

// Advances the timers and delivers posted events; without it init never completes.
void IronSourceSdk::update(double dt) { scheduler_.update(dt); }

} // namespace gs
