/*
 * Reads decimal text strictly: blanks are trimmed, the whole remainder must have the shape of a
 * number, and the result must fit its type, otherwise the answer is nullopt. Lists are split first
 * and each piece goes through the same float reader.
 */
#include "platform/io/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gs {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape check is ours: from_chars would also take "inf", "nan" and "1e" half-read.
bool looksLikeFloat(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "2." and ".5" pass but "." and "-" do
    // not.
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Leftover text fails: "1.2.3" stops at the second point, index 3 of 5.
    return i == s.size();
}

} // namespace

std::optional<int> Decimal::parseInt(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches blank text and a lone sign. Only one sign was removed, so "+-5" fails at the digit
    // test below.
    if (s.empty()) return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Allows one more than the int maximum because -2147483648 has that magnitude. Testing
        // after each digit also keeps the long long from overflowing on long input.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Here the sign is known: "-2147483648" is accepted and "2147483648" is refused.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> Decimal::parseFloat(std::string_view text) {
    std::string_view s = trim(text);
    if (!looksLikeFloat(s)) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1); // from_chars takes no plus sign
    // Read as double first: a tiny value such as "1e-50" is a number (it rounds to zero), only a
    // value beyond the float range is refused.
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (end != s.data() + s.size()) return std::nullopt;
    // from_chars gives this same code for values too large and too small and leaves value unset,
    // so the exponent's sign decides: "1e-400" becomes 0, "1e400" is refused.
    if (ec == std::errc::result_out_of_range) {
        std::size_t e = s.find_first_of("eE");
        if (e == std::string_view::npos || s.size() <= e + 1 || s[e + 1] != '-') return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // "1e39" is a finite double but beyond the float range, so it is refused here.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(value);
}

std::vector<std::string> Decimal::split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        // May equal the text's length after a trailing separator; substr accepts that and yields a
        // last empty piece.
        start = at + 1;
    }
}

Decimal::NumberList Decimal::parseFloatList(std::string_view text, char separator) {
    NumberList list;
    for (const std::string& piece : split(text, separator)) {
        auto value = parseFloat(piece);
        if (!value) return list;
        list.values.push_back(*value);
    }
    // Reached only when no piece failed. Empty text is one empty piece, so it never counts as
    // complete.
    list.complete = true;
    return list;
}

} // namespace gs
