/*
 * Runs a button that stays locked for msToWait and shows the time left. remainingSeconds compares
 * the current local ticks with lastChestOpen, IsChestReady turns that into a yes or no, and Update
 * polls it while the button is locked. ChestClick stores the present time as the new start and
 * locks the button, after which Update takes over again.
 */
#include "frontend/SpecialEvent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"

GS_REGISTER_COMPONENT(SpecialEvent)

void SpecialEvent::Reflect(gs::TypeBuilder<SpecialEvent>& t) {
    using S = SpecialEvent;
    t.field("msToWait", &S::msToWait)
        .field("myTimerPref", &S::myTimerPref)
        .field("interactableBtn", &S::interactableBtn)
        .field("myEventType", &S::myEventType)
        .field("chestButton", &S::chestButton)
        .field("chestTimer", &S::chestTimer)
        .method("ChestClick", &S::ChestClick)
        .method("IsChestReady", &S::IsChestReady);
}

void SpecialEvent::Start() {
    chestButton = GetComponent<gs::Button>();
    if (!gs::Prefs::HasKey(myTimerPref)) gs::Prefs::SetString(myTimerPref, "0000");
    const std::string s = gs::Prefs::GetString(myTimerPref, "0000");
    std::uint64_t v = 0;
    // The whole string must be digits: from_chars stops at the first other character, so "12a"
    // gives 12 but leaves `end` short of the string's end and is rejected. A number too large for
    // 64 bits is reported through `ec`.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        gs::Log::warning("chest", "---- stored " + myTimerPref + " \"" + s.substr(0, 40) + "\" is not a time; reads as 0");
        v = 0;
    }
    lastChestOpen = v;
    // Fetched before IsChestReady runs, since that may write to the caption.
    chestTimer = GetComponentInChildren<gs::Text>(true);
    if (!IsChestReady() && chestButton) chestButton->interactable(false);
    ChestClick();
}

float SpecialEvent::remainingSeconds() const {
    const auto now = std::uint64_t(gs::WallClock::nowLocalTicks());
    const std::uint64_t diff = now - lastChestOpen; // unsigned on purpose (see the header)
    // Ten thousand ticks make a millisecond: 30,000,000 ticks are 3000 ms, which with msToWait at
    // 5000 leaves 2 seconds.
    const std::uint64_t ms = diff / 10000;
    return float((double(msToWait) - double(ms)) / 1000.0);
}

// More than a query: once ready, a speciaEvent chest also gets its "Ready" caption and its sprite
// here. Exactly 0 seconds left still counts as waiting.
bool SpecialEvent::IsChestReady() {
    if (remainingSeconds() >= 0.f) return false;
    if (myEventType == EventType::speciaEvent) {
        if (chestTimer) chestTimer->text("Ready");
        if (chestButton) {
            if (auto* img = chestButton->gameObject()->GetComponent<gs::Image>(); img && interactableBtn)
                img->sprite(interactableBtn);
            chestButton->enabled(true);
        }
    }
    return true;
}

std::string SpecialEvent::countdownText(float seconds) {
    // Split the rounded total, so that 59.7 s left reads 0h01m00s, never 0h00m60s.
    const long long total = std::max(0LL, (long long)std::llround(double(seconds)));
    // A total of 3665 gives 1, 1 and 5, which reads 1h01m05s in English; hours are neither padded
    // nor capped.
    const long long h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    // The unit letters are the language's own ("h", "m", "s" in English).
    auto& loc = gs::Localisation::instance();
    char mm[8], ss[8];
    std::snprintf(mm, sizeof mm, "%02lld", m);
    std::snprintf(ss, sizeof ss, "%02lld", s);
    return std::to_string(h) + loc.text(226) + mm + loc.text(227) + ss + loc.text(228);
}

void SpecialEvent::Update() {
    // An unlocked button needs no polling, so the countdown rests until ChestClick locks it again.
    if (!chestButton || chestButton->interactable()) return;
    if (IsChestReady()) {
        chestButton->interactable(true);
        return;
    }
    if (chestTimer) chestTimer->text(countdownText(remainingSeconds()));
}

void SpecialEvent::ChestClick() {
    lastChestOpen = std::uint64_t(gs::WallClock::nowLocalTicks());
    gs::Prefs::SetString(myTimerPref, std::to_string(lastChestOpen));
    if (chestButton) chestButton->interactable(false);
}
