/*
 * Turns UTF-8 text with colour tags into parallel arrays: a code point, a colour and a source byte
 * range per character. parse() makes two passes. The first collects tags with readTag() and pairs
 * closing with opening ones; the second decodes characters with decodeUtf8(), skipping paired tags
 * and keeping the current colour on a stack. Whatever is not a paired tag stays visible as text,
 * so malformed markup loses no characters.
 */
#include "platform/text/RichText.h"

#include <cctype>

namespace gs {

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};

// Packed as 0xRRGGBBAA; parseColor() shifts the channels out. Here green is the half-intensity
// colour and lime the full one.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},   {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},  {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},   {"grey", 0x808080ff},   {"gray", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff},
    {"olive", 0x808000ff},     {"orange", 0xffa500ff},  {"purple", 0x800080ff},  {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},      {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one character at `i`, advancing `i`; malformed or overlong sequences give U+FFFD and
// skip one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // Without this check, a sequence cut off by the end of the text would be read past the view.
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Six bits per continuation byte: E3 81 82 goes 0x3, 0xC1, 0x3042.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by length and catches overlong forms: C0 AF decodes to 0x2F, below 0x80.
    // Surrogates and values past U+10FFFF are rejected too.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// readTag() fills in the position, kind and colour; parse() sets active once a partner is found.
struct Tag {
    std::size_t begin = 0, end = 0; // bytes of the tag, '<' to '>' inclusive
    bool open = false;
    TextColor color;
    bool active = false; // paired with its partner
};

// A tag starting at s[i] == '<', if it is one of ours.
std::optional<Tag> readTag(std::string_view s, std::size_t i) {
    const std::size_t close = s.find_first_of("<>", i + 1);
    // A second '<' before the next '>' rules out a tag here. The caller then moves on one byte, so
    // a real tag starting at that second '<' is still found.
    if (close == std::string_view::npos || s[close] != '>') return std::nullopt;
    const std::string_view inner = s.substr(i + 1, close - i - 1);
    Tag tag;
    tag.begin = i;
    tag.end = close + 1;
    if (equalsIgnoreCase(inner, "/color")) return tag;
    if (inner.size() > 6 && equalsIgnoreCase(inner.substr(0, 6), "color=")) {
        std::string_view value = inner.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // An unknown colour makes the whole tag plain text.
        if (auto color = RichText::parseColor(value)) {
            tag.open = true;
            tag.color = *color;
            return tag;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TextColor> RichText::parseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 255 when six digits are given: "#ff8000" becomes 255, 128, 0, 255.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t k = 0; k < hex.size(); k += 2) {
            // The length is 6 or 8 by now, so k + 1 stays in range.
            const int hi = hexDigit(hex[k]), lo = hexDigit(hex[k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return TextColor{bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    for (const auto& named : kNamedColors) {
        if (equalsIgnoreCase(value, named.name)) {
            return TextColor{static_cast<std::uint8_t>(named.rgba >> 24), static_cast<std::uint8_t>(named.rgba >> 16),
                             static_cast<std::uint8_t>(named.rgba >> 8), static_cast<std::uint8_t>(named.rgba)};
        }
    }
    return std::nullopt;
}

RichText RichText::parse(std::string_view utf8, TextColor baseColor, bool interpretTags) {
    RichText out;
    // A character takes at least one byte, so the byte count is an upper bound for all four
    // arrays.
    out.text.reserve(utf8.size());
    out.colors.reserve(utf8.size());
    out.sourceBegin.reserve(utf8.size());
    out.sourceEnd.reserve(utf8.size());

    // Find the tags and pair them; unpaired ones stay text.
    std::vector<Tag> tags;
    if (interpretTags) {
        std::vector<std::size_t> openTags;
        for (std::size_t i = utf8.find('<'); i != std::string_view::npos; i = utf8.find('<', i)) {
            auto tag = readTag(utf8, i);
            if (!tag) {
                ++i;
                continue;
            }
            i = tag->end;
            tags.push_back(*tag);
            if (tags.back().open) {
                // Indices rather than pointers, because push_back on tags can move its elements.
                openTags.push_back(tags.size() - 1);
            } else if (!openTags.empty()) {
                // A closing tag pairs with the latest open one. With red opened, then blue, and a
                // single close, blue is paired and the red tag shows as text.
                tags[openTags.back()].active = true;
                tags.back().active = true;
                openTags.pop_back();
            }
        }
    }

    // The base colour is never popped: an active closing tag has an active opening tag before it,
    // whose colour was pushed.
    std::vector<TextColor> stack{baseColor};
    std::size_t nextTag = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        while (nextTag < tags.size() && !tags[nextTag].active) ++nextTag;
        // An unpaired tag was passed over just above, so it fails this match and is decoded
        // character by character below.
        if (nextTag < tags.size() && tags[nextTag].begin == i) {
            const Tag& tag = tags[nextTag++];
            if (tag.open) {
                stack.push_back(tag.color);
            } else {
                stack.pop_back();
            }
            i = tag.end;
            continue;
        }
        const std::size_t begin = i;
        const char32_t cp = decodeUtf8(utf8, i);
        out.text.push_back(cp);
        out.colors.push_back(stack.back());
        // Byte offsets into utf8, so skipped tags leave gaps between ranges: a two-byte character
        // after an 11-byte opening tag gets 11 to 13.
        out.sourceBegin.push_back(static_cast<std::uint32_t>(begin));
        out.sourceEnd.push_back(static_cast<std::uint32_t>(i));
    }
    return out;
}

} // namespace gs
