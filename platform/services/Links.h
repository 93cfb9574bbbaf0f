#pragma once
// Opens links in the system browser or the store app. Links often come from downloaded
// documents, so only web addresses (http, https) and store addresses (market, itms-apps) are
// opened; anything else (file, javascript, intent, custom schemes, malformed text) is refused
// and logged. On desktop an accepted link goes to xdg-open when the desktop hand-off is on
// (windowed runs); otherwise it is only logged.

#include <string>
#include <string_view>

namespace gs {

class Links {
public:
    static constexpr std::size_t kMaxLength = 2048;

    static bool isAllowed(std::string_view url);
    // True when the link was accepted (logged as "open link: URL", and handed to the desktop
    // when that is on); false when refused ("link refused: URL").
    static bool open(std::string_view url);
    // The last accepted link, for the console and tests.
    static std::string lastOpened();
};

} // namespace gs
