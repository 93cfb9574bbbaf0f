/*
 * Sets the banners, native ad and game icon that go with a page. Enabling the component clears the
 * native ad and icon left by the previous page at once, and Apply sets up the new page's selection
 * a second later. Either controller may be absent; its part is then skipped.
 */
#include "remote/ShowMoregames.h"

#include "ads/AdsController.h"
#include "remote/ZAROMoreGames.h"

GS_REGISTER_COMPONENT(ShowMoregames)

using Banner = GoogleAdMobController::BannerTypes;

void ShowMoregames::Reflect(gs::TypeBuilder<ShowMoregames>& t) {
    t.field("myPagetype", &ShowMoregames::myPagetype).method("Apply", &ShowMoregames::Apply);
}

void ShowMoregames::OnEnable() {
    if (auto* mg = ZAROMoreGames::instance.get()) {
        mg->DisableNativeAd();
        mg->DisableRandomMGIcon();
    }
    // The method is named by a string, so renaming Apply means changing this and the name in
    // Reflect.
    Invoke("Apply", 1.0f);
}

void ShowMoregames::Apply() {
    ZAROMoreGames* mg = ZAROMoreGames::instance.get();
    AdsController* ads = AdsController::instance.get();
    // Holds the null check for the ads controller, so the cases below can call it freely.
    auto banner = [ads](bool on, Banner type) {
        if (!ads) return;
        if (on)
            ads->ShowAdmobBannerAd(type);
        else
            ads->HideAdmobBannerAd(type);
    };
    // Only the menu turns the random icon on.
    switch (myPagetype) {
        case pageType::menu:
            if (mg) {
                mg->EnableNativeAdFor(gameObject());
                mg->EnableRandomMGIcon();
            }
            banner(true, Banner::banner);
            banner(false, Banner::mediumRectangleBanner);
            break;
        case pageType::modeselection:
        case pageType::upgrade:
            banner(false, Banner::mediumRectangleBanner);
            banner(true, Banner::banner);
            if (mg) {
                mg->DisableRandomMGIcon();
                mg->EnableNativeAdFor(gameObject());
            }
            break;
        case pageType::settings:
            banner(false, Banner::mediumRectangleBanner);
            banner(false, Banner::banner);
            if (mg) {
                mg->DisableRandomMGIcon();
                mg->EnableNativeAdFor(gameObject());
            }
            break;
        case pageType::playarea:
            banner(false, Banner::mediumRectangleBanner);
            banner(true, Banner::banner);
            // The native ad isn't touched here: OnEnable has already turned it off.
            if (mg) mg->DisableRandomMGIcon();
            break;
        case pageType::none:
            banner(false, Banner::banner);
            if (mg) mg->DisableNativeAd();
            break;
    }
}
