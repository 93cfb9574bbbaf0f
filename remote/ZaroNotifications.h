#pragma once
// Reminders while the game is in the background: losing focus schedules a series of 101 local
// notifications over the next 99 days; starting or regaining focus cancels every pending one.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class ZaroNotifications : public gs::Behaviour {
    GS_COMPONENT(ZaroNotifications, gs::Behaviour)
public:
    static constexpr int kSeriesLength = 101;

    inline static gs::Ref<ZaroNotifications> instance;

    std::vector<std::string> notifString;
    gs::Ref<gs::Text> openText;
    int randString = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void NotificationCallback();
    // Schedules one series (what losing focus does).
    void ScheduleSeries();
};
