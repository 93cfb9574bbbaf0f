/*
 * Registers one banner with the SDK's stage and decides from its flags when the stage shows it. A
 * load is answered by a scheduler timer, which updates the flags before it posts the event, so
 * handlers see the new state. Pending timers and events hold weak pointers and do not keep the
 * view alive.
 */
#include "platform/services/AdMobBannerView.h"

#include "platform/core/Log.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdStage.h"

namespace gs {

// The tap callback holds a plain this because weak_from_this() is still empty here: the shared_ptr
// takes ownership only after construction.
AdMobBannerView::AdMobBannerView(AdMobSdk& sdk, std::string unit, AdSize size, AdPosition position)
    : sdk_(sdk), unit_(std::move(unit)), size_(size), position_(position) {
    TestAdBanner b;
    b.network = "AdMob";
    b.label = "Test ad: AdMob banner " + std::to_string(size.width) + "x" + std::to_string(size.height);
    b.width = size.width;
    b.height = size.height;
    b.position = position;
    // The destructor takes the banner off the stage, so the stage never calls a dead view.
    bannerId_ = sdk_.stage().addBanner(b, [this] { tapped(); });
}

AdMobBannerView::~AdMobBannerView() { destroy(); }

void AdMobBannerView::refreshStage() {
    if (destroyed_) return;
    if (loaded_ && visible_)
        sdk_.stage().showBanner(bannerId_);
    else
        sdk_.stage().hideBanner(bannerId_);
}

void AdMobBannerView::loadAd() {
    if (destroyed_) return;
    loading_ = true;
    // A newer load replaces a pending one: after two quick calls the counter is 2, so the first
    // timer, holding 1, returns without an answer.
    const unsigned gen = ++generation_;
    std::weak_ptr<AdMobBannerView> self = weak_from_this();
    sdk_.scheduler().after(sdk_.settings().admob.banner.loadDelay, [this, self, gen] {
        auto me = self.lock();
        if (!me || destroyed_ || gen != generation_) return;
        loading_ = false;
        const std::string error = sdk_.decideLoad(sdk_.settings().admob.banner);
        // A failed reload leaves loaded_ as it was, so a banner already on screen stays there.
        if (error.empty()) {
            loaded_ = true;
            refreshStage();
            sdk_.scheduler().post([self] {
                if (auto s = self.lock()) s->onAdLoaded.emit();
            });
        } else {
            sdk_.scheduler().post([self, error] {
                if (auto s = self.lock()) s->onAdFailedToLoad.emit(error);
            });
        }
    });
}

void AdMobBannerView::show() {
    visible_ = true;
    refreshStage();
}

void AdMobBannerView::hide() {
    visible_ = false;
    refreshStage();
}

void AdMobBannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    sdk_.stage().removeBanner(bannerId_);
}

bool AdMobBannerView::isOnScreen() const { return !destroyed_ && sdk_.stage().bannerVisible(bannerId_); }

void AdMobBannerView::tapped() {
    std::weak_ptr<AdMobBannerView> self = weak_from_this();
    // The lock spans all three emits, so the view survives a handler that drops the last outside
    // reference.
    sdk_.scheduler().post([self] {
        if (auto s = self.lock()) {
            s->onAdOpening.emit();
            s->onAdLeavingApplication.emit();
            s->onAdClosed.emit();
        }
    });
}

} // namespace gs
