/*
 * Records the last shared subject and text under a mutex, then logs them in printable form and
 * passes the original strings to xdg-email through DesktopHandOff.
 */
#include "platform/services/ShareSheet.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"
#include "platform/services/DesktopHandOff.h"

namespace gs {
namespace {
std::mutex g_mutex;
ShareSheet::Shared g_last;
} // namespace

void ShareSheet::shareText(std::string_view subject, std::string_view text) {
    {
        // The lock covers the assignment only and is released before the logging and the launch.
        std::lock_guard lock(g_mutex);
        g_last = {std::string(subject), std::string(text)};
    }
    Log::info("share",
              "share text/plain: subject \"" + printableForLog(subject) + "\" text \"" + printableForLog(text, 1024) + "\"");
    DesktopHandOff::launch({"xdg-email", "--utf8", "--subject", std::string(subject), "--body", std::string(text)});
}

ShareSheet::Shared ShareSheet::lastShared() {
    std::lock_guard lock(g_mutex);
    return g_last;
}

} // namespace gs
