#pragma once
// Decodes UTF-8 and strips colour tags, giving each character its colour.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (also with the value in double quotes),
// closed by </color>; they nest. Anything else between '<' and '>' is ordinary text, and so is a
// tag that does not pair up (an opening tag never closed, a closing tag with nothing open), so
// a translator's typo shows on screen instead of silently recolouring the rest of the text.
// Invalid UTF-8 bytes become U+FFFD.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextStyle.h"

namespace gs {

class RichText {
public:
    static RichText parse(std::string_view utf8, TextColor baseColor, bool interpretTags = true);

    // "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "Lime"...), any case.
    static std::optional<TextColor> parseColor(std::string_view value);

    std::u32string text;
    std::vector<TextColor> colors;          // one per character of text
    std::vector<std::uint32_t> sourceBegin; // byte offset of each character in the input
    std::vector<std::uint32_t> sourceEnd;   // one past its last byte
};

} // namespace gs
