/*
 * Keeps a list of reminders in memory, mirrors it to a JSON file and shows those whose time has
 * come. The constructor loads the file, send() and cancelAll() change the list and set dirty_, and
 * pump() shows due entries and then saves. Saving is therefore delayed until the next pump() or
 * flush(). Due times are absolute seconds, so a reminder that came due while the game was closed
 * is shown by the first pump() after loading, unless it was cancelled before.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"
#include "platform/io/FileRead.h"
#include "platform/io/JsonReader.h"
#include "platform/io/PrintableText.h"
#include "platform/io/PrivateFiles.h"
#include "platform/services/AppIdentity.h"
#include "platform/services/DesktopHandOff.h"

namespace gs {
namespace {

// Reminders wait for real hours: they follow the game's one wall clock, which tests can move.
std::int64_t wallClock() { return WallClock::nowUnixSeconds(); }

// A missing key or a value of another type reads as empty text, so an odd entry cannot make the
// JSON library throw.
std::string str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

LocalNotifications& LocalNotifications::instance() {
    static std::unique_ptr<LocalNotifications> shared;
    if (!shared) shared = std::make_unique<LocalNotifications>(Paths::dataDir(), wallClock);
    return *shared;
}

// An empty clock function is replaced by the wall clock, because send() and pump() call clock_
// without checking it.
LocalNotifications::LocalNotifications(std::filesystem::path folder, Clock clock)
    : folder_(std::move(folder)), clock_(clock ? std::move(clock) : Clock(wallClock)) {
    load();
}

// A missing or unreadable file leaves the list empty without a log line. Files over 4 MiB (4 << 20
// bytes) are not accepted.
void LocalNotifications::load() {
    std::string text;
    if (readWholeFile(folder_ / kFileName, 4u << 20, text) != FileRead::Ok) return;
    nlohmann::json j;
    std::string error;
    if (!JsonReader::parse(text, kFileName, j, error)) {
        Log::error("notifications", error + "; starting with no pending notifications");
        return;
    }
    if (!j.is_object() || !j.contains("pending") || !j["pending"].is_array()) {
        Log::error("notifications", std::string(kFileName) + " has no \"pending\" list; starting with no pending notifications");
        return;
    }
    // Ids start at 1 because send() returns 0 for a refusal.
    if (auto it = j.find("nextId"); it != j.end() && it->is_number_integer()) nextId_ = std::max(1, it->get<int>());
    for (const nlohmann::json& e : j["pending"]) {
        // An entry without a whole-number id and due time cannot be scheduled and is skipped; the
        // rest of the list still loads.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("due") ||
            !e["due"].is_number_integer())
            continue;
        LocalNotification n;
        n.id = e["id"].get<int>();
        n.due = e["due"].get<std::int64_t>();
        n.title = str(e, "title");
        n.text = str(e, "text");
        n.smallIcon = str(e, "smallIcon");
        n.largeIcon = str(e, "largeIcon");
        n.data = str(e, "data");
        // Keeps new ids clear of loaded ones even if the stored counter lags: with nextId 3 and an
        // entry of id 7, the next id is 8. Entries dropped by the limit below count as well.
        nextId_ = std::max(nextId_, n.id + 1);
        if (pending_.size() < kMaxPending) pending_.push_back(std::move(n));
    }
}

// On failure dirty_ stays set, so a later pump() or flush() tries again. True also means there was
// nothing to write.
bool LocalNotifications::flush() {
    if (!dirty_) return true;
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& n : pending_)
        list.push_back({{"id", n.id},
                        {"due", n.due},
                        {"title", n.title},
                        {"text", n.text},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"data", n.data}});
    const nlohmann::json doc = {{"nextId", nextId_}, {"pending", list}};
    // Invalid UTF-8 from a scene text must not stop the file from being written.
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!PrivateFiles::writeIn(folder_, kFileName, text)) return false;
    dirty_ = false;
    return true;
}

void LocalNotifications::initialise(bool cancelPending) {
    if (cancelPending) cancelAll();
}

void LocalNotifications::cancelAll() {
    if (pending_.empty()) return;
    pending_.clear();
    dirty_ = true;
}

int LocalNotifications::send(std::string_view title, std::string_view text, double delaySeconds, std::string_view smallIcon,
                             std::string_view largeIcon, std::string_view data) {
    if (pending_.size() >= kMaxPending) {
        Log::warning("notifications", "too many pending notifications; \"" + printableForLog(title) + "\" not scheduled");
        return 0;
    }
    // NaN, infinite and negative delays mean now, so the next pump() shows the notification.
    // Clearing them first also keeps NaN away from std::min and llround.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    // About three centuries: keeps the sum far from overflowing.
    delaySeconds = std::min(delaySeconds, 1e10);
    LocalNotification n;
    n.id = nextId_++;
    n.title = title;
    n.text = text;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.data = data;
    // Rounds to whole seconds: at clock time 1000 a delay of 2.5 gives 1003.
    n.due = clock_() + static_cast<std::int64_t>(std::llround(delaySeconds));
    pending_.push_back(std::move(n));
    dirty_ = true;
    return pending_.back().id;
}

std::vector<LocalNotification> LocalNotifications::pending() const {
    std::vector<LocalNotification> out = pending_;
    // A stable sort keeps notifications with equal due times in the order they were scheduled.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return out;
}

void LocalNotifications::pump() {
    const std::int64_t now = clock_();
    std::vector<LocalNotification> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            // Due entries leave pending_ before they are shown, and erase() returns the next
            // position, so nothing is skipped.
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // After a long pause several may be due together; they are shown in the order of their due
    // times.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    for (const LocalNotification& n : due) {
        dirty_ = true;
        Log::info("notifications", "notification shown: " + printableForLog(n.title) + ": " + printableForLog(n.text));
        // The "--" ends the options, so a title that starts with a dash is taken as text.
        DesktopHandOff::launch({"notify-send", "--app-name=" + AppIdentity::productName(), "--", n.title, n.text});
    }
    // A folder that cannot be written is tried again a few seconds later, not every frame.
    if (dirty_ && now >= retryAt_ && !flush()) retryAt_ = now + 5;
}

} // namespace gs
