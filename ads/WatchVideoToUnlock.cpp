/*
 * Keeps one panel's remaining-video count in step with the stored text. Enabling the panel loads
 * the whole text and shows its own digit; each rewarded video then lowers that digit in the loaded
 * copy, stores the whole text and refreshes the label. An index outside the text leaves label and
 * store untouched.
 */
#include "ads/WatchVideoToUnlock.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

GS_REGISTER_COMPONENT(WatchVideoToUnlock)

namespace {

// A stored character that is not a digit counts as -1: nothing is counted for it.
int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

} // namespace

void WatchVideoToUnlock::Reflect(gs::TypeBuilder<WatchVideoToUnlock>& t) {
    using W = WatchVideoToUnlock;
    t.field("videoIndex", &W::videoIndex)
        .field("videosCountText", &W::videosCountText)
        .field("UpgradeWatchVideoCount", &W::UpgradeWatchVideoCount)
        .field("videosCount", &W::videosCount)
        .method("WatchVideoSuccessEvent", &W::WatchVideoSuccessEvent);
}

bool WatchVideoToUnlock::indexInside() const {
    return videoIndex >= 0 && std::size_t(videoIndex) < UpgradeWatchVideoCount.size();
}

void WatchVideoToUnlock::showCount() {
    if (gs::Text* t = videosCountText.get()) t->text(std::to_string(videosCount));
}

void WatchVideoToUnlock::OnEnable() {
    instance = this;
    // Seeded only when the key is absent, so counts already lowered survive later enables.
    if (!gs::Prefs::HasKey(kKey)) gs::Prefs::SetString(kKey, kDefault);
    UpgradeWatchVideoCount = gs::Prefs::GetString(kKey);
    if (!indexInside()) {
        gs::Log::warning("WatchVideoToUnlock", "upgrade " + std::to_string(videoIndex) + " is outside the stored counts");
        return;
    }
    videosCount = digitValue(UpgradeWatchVideoCount[std::size_t(videoIndex)]);
    showCount();
}

void WatchVideoToUnlock::WatchVideoSuccessEvent() {
    if (!indexInside()) return;
    const int d = digitValue(UpgradeWatchVideoCount[std::size_t(videoIndex)]);
    videosCount = d;
    if (d > 0) {
        videosCount = d - 1;
        // Here d is 1 to 9, so the result is 0 to 8 and still fits one character, keeping the
        // other digits in place. From the default text, index 1 goes from 2 to 1 and "0134343434"
        // is stored.
        UpgradeWatchVideoCount[std::size_t(videoIndex)] = char('0' + videosCount);
        gs::Prefs::SetString(kKey, UpgradeWatchVideoCount);
        UpgradeWatchVideoCount = gs::Prefs::GetString(kKey);
    }
    // A count already at 0 stays 0; a character that is no digit shows -1 and stores nothing.
    showCount();
}
