/*
 * Queues the reminder texts in notifString each time the app loses focus, and initialises the
 * notification package on start and on regained focus. randString, the index of the current text,
 * carries over from one send to the next and from one series to the next.
 */
#include "remote/ZaroNotifications.h"

#include "platform/core/Random.h"
#include "platform/services/AppIdentity.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Localisation.h"
#include "remote/ZAROConfigs.h"

GS_REGISTER_COMPONENT(ZaroNotifications)

void ZaroNotifications::Reflect(gs::TypeBuilder<ZaroNotifications>& t) {
    t.field("notifString", &ZaroNotifications::notifString)
        .field("openText", &ZaroNotifications::openText)
        .field("randString", &ZaroNotifications::randString)
        .method("NotificationCallback", &ZaroNotifications::NotificationCallback)
        .method("ScheduleSeries", &ZaroNotifications::ScheduleSeries);
}

void ZaroNotifications::Awake() { instance = this; }

void ZaroNotifications::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ZaroNotifications::Start() {
    auto& package = gs::LocalNotifications::instance();
    package.initialise(true);
    if (openText) openText->text(package.openingData());
}

void ZaroNotifications::OnApplicationFocus(bool focus) {
    if (focus)
        gs::LocalNotifications::instance().initialise(true);
    else
        ScheduleSeries();
}

void ZaroNotifications::ScheduleSeries() {
    if (notifString.empty()) return;
    auto& package = gs::LocalNotifications::instance();
    const std::string title = gs::AppIdentity::productName();
    if (randString < 0 || std::size_t(randString) >= notifString.size()) randString = 0;
    // Reads randString when called, so a new pick changes the next text; 6 hours become 21600
    // seconds.
    auto send = [&](double hours) {
        const std::string& text = notifString[std::size_t(randString)];
        package.send(title, text, hours * 3600.0, "smallicon", "largeicon", text);
    };
    send(6);
    send(12);
    // Two are already sent, so this adds 99, at 24, 48 and so on up to 2376 hours, each with a
    // newly drawn text.
    for (int i = 0; i < kSeriesLength - 2; ++i) {
        randString = gs::Random::Range(0, int(notifString.size()));
        send(24.0 * (i + 1));
    }
}

// Start puts the opening data into openText, so the toast appears only if that text equals the
// first entry.
void ZaroNotifications::NotificationCallback() {
    if (notifString.empty() || !openText) return;
    if (openText->text() == notifString.front() && ZAROConfigs::instance)
        ZAROConfigs::instance->ShowToast(gs::Localisation::instance().text(236)); // "Earned coins from notification::"
}
