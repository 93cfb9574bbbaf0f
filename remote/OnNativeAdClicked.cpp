/*
 * Opens the link of the pressed tile by looking up its index in ZAROMoreGames at that moment;
 * without that object or a link, the press does nothing.
 */
#include "remote/OnNativeAdClicked.h"

#include "platform/services/Links.h"
#include "remote/ZAROMoreGames.h"

GS_REGISTER_COMPONENT(OnNativeAdClicked)

void OnNativeAdClicked::Reflect(gs::TypeBuilder<OnNativeAdClicked>& t) {
    t.field("nativeAdCount", &OnNativeAdClicked::nativeAdCount).method("NativeAdClicked", &OnNativeAdClicked::NativeAdClicked);
}

void OnNativeAdClicked::NativeAdClicked() {
    if (!ZAROMoreGames::instance) return;
    const std::string link = ZAROMoreGames::instance->nativeAdLink(nativeAdCount);
    if (!link.empty()) gs::Links::open(link);
}
