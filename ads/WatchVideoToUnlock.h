#pragma once
// A shop panel that unlocks an upgrade after a number of watched videos. The counts of all ten
// upgrades live in one stored text of ten digits ("watchVideoToUnlock", "0234343434" when
// absent): digit i is the number of videos still to watch for upgrade i. The panel enabled last
// is `instance`, the one a watched video of type watchVideoToUnlockUpgrade counts for.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class WatchVideoToUnlock : public gs::Behaviour {
    GS_COMPONENT(WatchVideoToUnlock, gs::Behaviour)
public:
    inline static gs::Ref<WatchVideoToUnlock> instance;
    static constexpr const char* kKey = "watchVideoToUnlock";
    static constexpr const char* kDefault = "0234343434";

    int videoIndex = 0;
    gs::Ref<gs::Text> videosCountText;
    std::string UpgradeWatchVideoCount;
    int videosCount = 0;

    void OnEnable() override;
    void WatchVideoSuccessEvent();

private:
    void showCount();
    bool indexInside() const;
};
