#pragma once
// Numbers written as decimal text in downloaded documents. Anything that is not plainly a number
// (empty text, words, "NaN", "Infinity", hexadecimal, a value out of range) is refused rather than
// read as zero, so a broken document can never pass for a valid one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class Decimal {
public:
    // An optional sign and decimal digits, with blanks allowed around them; fits in an int.
    static std::optional<int> parseInt(std::string_view text);
    // An optional sign, digits with an optional decimal point ("3", "-0.5", ".5", "2."), and an
    // optional exponent ("1e3"); blanks allowed around. Finite values of float only.
    static std::optional<float> parseFloat(std::string_view text);

    // Splits at every separator: "1__2" gives "1", "", "2"; an empty text gives one empty piece.
    static std::vector<std::string> split(std::string_view text, char separator);

    struct NumberList {
        std::vector<float> values; // the pieces read, in order, up to the first that is not a number
        bool complete = false;     // every piece was a number
    };
    // Splits `text` at `separator` and reads every piece as parseFloat does; reading stops at the
    // first piece that is not a number (an empty piece is not a number).
    static NumberList parseFloatList(std::string_view text, char separator);
};

} // namespace gs
