#pragma once
// The phone's share sheet for plain text (the send action with type "text/plain"). On desktop
// the text is logged and, when the desktop hand-off is on, given to the desktop's mail composer
// (xdg-email) as subject and body.

#include <string>
#include <string_view>

namespace gs {

class ShareSheet {
public:
    static void shareText(std::string_view subject, std::string_view text);

    struct Shared {
        std::string subject;
        std::string text;
    };
    // What was shared last, for the console and tests.
    static Shared lastShared();
};

} // namespace gs
