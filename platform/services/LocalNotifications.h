#pragma once
// The local-notifications package: reminders the phone shows later, even when the game is not
// running. The game's three calls are initialise (cancelling what is pending), send, and the
// custom data of the notification that opened the app.
//
// On desktop, pending notifications are kept in the private file "notifications.json" (written
// as a whole, see PrivateFiles), so they survive the process and the console can list them.
// pump(), once per frame, shows those that are due through notify-send when the desktop
// hand-off is on, and logs them always. A run can pretend to be opened from a notification with
// the command-line option --notification-data TEXT (or setOpeningData in tests).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string data;
    std::int64_t due = 0; // seconds since the Unix epoch
};

class LocalNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";
    // Phones keep a few hundred alarms per app at most; more is refused rather than silently lost.
    static constexpr std::size_t kMaxPending = 500;

    using Clock = std::function<std::int64_t()>; // seconds since the Unix epoch

    // The package for the game: its file in Paths::dataDir(), the wall clock.
    static LocalNotifications& instance();

    LocalNotifications(std::filesystem::path folder, Clock clock);

    // Initialise; with cancelPending every pending notification is cancelled.
    void initialise(bool cancelPending = true);
    // Schedules a notification `delaySeconds` from now; returns its id, or 0 when refused.
    int send(std::string_view title, std::string_view text, double delaySeconds, std::string_view smallIcon,
             std::string_view largeIcon, std::string_view data);
    // Custom data of the notification that opened the app; empty when it was not opened so.
    const std::string& openingData() const { return openingData_; }
    void setOpeningData(std::string data) { openingData_ = std::move(data); }

    void cancelAll();
    // Pending notifications, soonest first.
    std::vector<LocalNotification> pending() const;

    // Shows the due ones and writes the file when something changed.
    void pump();
    // Writes the file now if something changed; false when it could not be written.
    bool flush();

private:
    void load();

    std::filesystem::path folder_;
    Clock clock_;
    std::vector<LocalNotification> pending_;
    int nextId_ = 1;
    bool dirty_ = false;
    std::int64_t retryAt_ = 0;
    std::string openingData_;
};

} // namespace gs
