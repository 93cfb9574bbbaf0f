#pragma once
// Text from outside (addresses, downloaded bodies, server messages) goes into log lines only
// through this, so that a hostile document cannot forge extra log lines or flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace gs {

// Control characters become '?', and text longer than `maxChars` is cut with "...".
inline std::string printableForLog(std::string_view text, std::size_t maxChars = 256) {
    std::string out;
    const std::size_t n = text.size() < maxChars ? text.size() : maxChars;
    out.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.push_back(c < 0x20 || c == 0x7f ? '?' : char(c));
    }
    if (text.size() > maxChars) out += "...";
    return out;
}

} // namespace gs
