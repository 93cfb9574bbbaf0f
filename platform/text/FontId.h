#pragma once
// The faces the text layer knows. Each script of the thirty languages has one Noto face; the
// CJK collection holds one face per regional style of Chinese characters.

#include <cstdint>

namespace gs {

enum class FontId : std::uint8_t {
    Latin = 0, // Latin, Cyrillic, Greek, Vietnamese
    Arabic = 1,
    Thai = 2,
    CjkJapanese = 3,
    CjkKorean = 4,
    CjkSimplifiedChinese = 5,
    CjkTraditionalChinese = 6,
    CjkHongKong = 7,
    Placeholder = 255, // box drawn for characters no available face covers
};

inline constexpr int kFontIdCount = 8;

inline constexpr bool isCjk(FontId id) { return id >= FontId::CjkJapanese && id <= FontId::CjkHongKong; }

} // namespace gs
