/*
 * Filters links by length, characters and scheme, then remembers, logs and hands on those that
 * pass. open() relies on isAllowed() for the whole decision, and g_mutex guards only the
 * remembered link.
 */
#include "platform/services/Links.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"
#include "platform/services/DesktopHandOff.h"

namespace gs {
namespace {

std::mutex g_mutex;
std::string g_last;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

bool Links::isAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned cast matters: with a signed char, UTF-8 bytes would be negative and count
        // as control characters. As written, bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme.push_back(lower(c));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow: "https:" or "http:///path" open nothing useful.
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
        const char first = rest[2];
        return first != '/' && first != '?' && first != '#';
    }
    if (scheme == "market" || scheme == "itms-apps") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return false;
}

bool Links::open(std::string_view url) {
    if (!isAllowed(url)) {
        Log::warning("links", "link refused: " + printableForLog(url));
        return false;
    }
    {
        std::lock_guard lock(g_mutex);
        g_last = std::string(url);
    }
    Log::info("links", "open link: " + std::string(url));
    // The result is ignored: the link counts as accepted and stays the last one even when no
    // program starts.
    DesktopHandOff::launch({"xdg-open", std::string(url)});
    return true;
}

std::string Links::lastOpened() {
    std::lock_guard lock(g_mutex);
    return g_last;
}

} // namespace gs
