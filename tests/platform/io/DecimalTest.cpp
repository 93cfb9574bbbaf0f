/*
 * Checks the conversion of text to numbers and lists with tables that pair an input with its
 * expected result. An empty optional stands for a refusal, so a refused text cannot be mistaken
 * for zero. The tests share no state, and a mismatch prints the input beside the values.
 */
#include <gtest/gtest.h>

#include "platform/io/Decimal.h"

namespace gs {
namespace {

TEST(Decimal, ParseIntAcceptsPlainDecimalIntegersOnly) {
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int before the minus applies. The neighbours one past either end must be refused, not
    // wrapped.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"1", 1},
        {"-7", -7},
        {"+12", 12},
        {" 42 ", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"true", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Decimal::parseInt(text), expected) << '"' << text << '"';
}

TEST(Decimal, ParseFloatRejectsWhatIsNotANumber) {
    // Too small and too large differ: 1e-50 rounds to 0, while 1e39 lies past the float maximum of
    // about 3.4e38 and is refused.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"1", 1.0f},
        {"-0.5", -0.5f},
        {".5", 0.5f},
        {"2.", 2.0f},
        {"+3", 3.0f},
        {" 8 ", 8.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1e-50", 0.0f},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"Infinity", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1,5", std::nullopt},
        {"1 2", std::nullopt},
        {"1e39", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Decimal::parseFloat(text), expected) << '"' << text << '"';
}

TEST(Decimal, SplitKeepsEveryPiece) {
    // n separators give n + 1 pieces, so even an empty text gives one empty piece.
    EXPECT_EQ(Decimal::split("1_0_1", '_'), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(Decimal::split("1__2", '_'), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(Decimal::split("_", '_'), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Decimal::split("", '_'), (std::vector<std::string>{""}));
}

TEST(Decimal, NumberListStopsAtTheFirstPieceThatIsNotANumber) {
    struct Case {
        const char* text;
        char sep;
        std::vector<float> values;
        // False when reading stopped early; the values before the bad piece stay, so 5_x_1 gives
        // {5} and drops the 1.
        bool complete;
    };
    const Case cases[] = {
        {"1_1_0_1_1_1", '_', {1, 1, 0, 1, 1, 1}, true},
        {"3 8", ' ', {3, 8}, true},
        {"3  8", ' ', {3}, false}, // two blanks make an empty piece
        {"5_x_1", '_', {5}, false},
        {"", '_', {}, false},
        {"2.5", '_', {2.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto list = Decimal::parseFloatList(c.text, c.sep);
        EXPECT_EQ(list.values, c.values);
        EXPECT_EQ(list.complete, c.complete);
    }
}

} // namespace
} // namespace gs
