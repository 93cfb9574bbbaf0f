#include "platform/services/Services.h"

#include "platform/io/Downloads.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/IronSourceSdk.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/TestAdStage.h"

namespace gs {

void Services::pump(double unscaledDt) {
    Downloads::pump();
    LocalNotifications::instance().pump();
    // The stage first: a countdown that ends this frame has its events delivered this frame.
    TestAdStage::shared().update(unscaledDt);
    if (AdMobSdk* admob = AdMobSdk::sharedIfCreated()) admob->update(unscaledDt);
    if (IronSourceSdk* iron = IronSourceSdk::sharedIfCreated()) iron->update(unscaledDt);
}

} // namespace gs
