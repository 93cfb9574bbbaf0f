// The one JSON reader: every fault is refused with the file, the line and where in the document
// it was, and nothing in a document makes it throw.

#include <gtest/gtest.h>

#include <string>

#include "platform/io/JsonReader.h"

namespace gs {
namespace {

struct BadDocument {
    // Also becomes the test's name suffix, which GoogleTest limits to letters, digits and
    // underscores and wants unique.
    const char* name;
    std::string text;
    std::string message; // the whole refusal
};
// GoogleTest finds this by the argument's type and prints the name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const BadDocument& d, std::ostream* os) { *os << d.name; }

class JsonReaderRefuses : public ::testing::TestWithParam<BadDocument> {};

TEST_P(JsonReaderRefuses, WithFileLineAndPlace) {
    // Starts with a known value so that a write to the target before the refusal shows up.
    nlohmann::json out = "untouched";
    std::string error;
    EXPECT_FALSE(JsonReader::parse(GetParam().text, "data/doc.json", out, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(out, "untouched") << "a refused document leaves the target as it was";
}

INSTANTIATE_TEST_SUITE_P(
    JsonReader, JsonReaderRefuses,
    ::testing::Values(
        BadDocument{"NumberPastDouble", "{\n  \"texts\": {\n    \"7\": 1e400\n  }\n}",
                    "data/doc.json: line 3: number out of range: 1e400 (in texts, field \"7\")"},
        BadDocument{"NegativeNumberPastDouble", "{\"a\": [1, 2, -1e999]}",
                    "data/doc.json: line 1: number out of range: -1e999 (item 2 of a)"},
        BadDocument{"SyntaxInAnArrayOfObjects", "{\"objects\": [\n {\"name\": \"A\"},\n {\"name\": tru}\n]}",
                    "data/doc.json: line 3: syntax error while parsing value - invalid literal; last read: "
                    "'\"name\": tru}' (in objects[1], field \"name\")"},
        BadDocument{"InANamedObject", "{\"objects\": [{\"name\": \"Gate\", \"components\": [{\"fields\": {\"hp\": 1e400}}]}]}",
                    "data/doc.json: line 1: number out of range: 1e400 (object \"Gate\", in "
                    "objects[0].components[0].fields, field \"hp\")"},
        BadDocument{"CutShort", "{\"a\": {\"b\": [1, 2",
                    "data/doc.json: line 1: syntax error while parsing array - unexpected end of input; expected "
                    "']' (item 2 of a.b)"},
        BadDocument{"Empty", "",
                    "data/doc.json: line 1: syntax error while parsing value - unexpected end of input; expected "
                    "'[', '{', or a literal"},
        BadDocument{"NotUtf8", "{\"a\": \"\xff\"}",
                    "data/doc.json: line 1: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                    "last read: '\"\xff' (field \"a\")"},
        BadDocument{"NestedTooDeep", "{\"a\":\n" + std::string(300, '[') + std::string(300, ']') + "}",
                    "data/doc.json: line 2: nested deeper than 256 levels (item 0 of a" +
                        [] {
                            // The outer object is level 1 and the array a is level 2, so 255
                            // arrays may be open before the next bracket passes 256. The innermost
                            // of them is a followed by 254 times [0].
                            std::string p;
                            for (int i = 0; i < 254; ++i) p += "[0]";
                            return p;
                        }() +
                        ")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, ReadsAGoodDocumentWhole) {
    nlohmann::json out;
    std::string error;
    // A failure stops here, because the checks below index into the document.
    ASSERT_TRUE(JsonReader::parse(R"({"a": [1, 2.5, "x", null, true], "b": {"c": {}}})", "ok.json", out, error)) << error;
    EXPECT_EQ(out["a"][1], 2.5);
    EXPECT_TRUE(out["b"]["c"].is_object());
    EXPECT_EQ(error, "");
}

} // namespace
} // namespace gs
