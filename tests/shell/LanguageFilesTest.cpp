// The shipped text tables: every language complete, written in its own script, and drawable with
// the faces the renderer picks for it.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "platform/services/Localisation.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"

namespace {

using gs::Localisation;

// Checks the text tables as files, reading the JSON directly and not through Localisation, so that
// a gap or bad key is seen as it stands on disk. Each test runs once per language. The first
// compares a table with the English one and uses decode() and scriptOf() to judge which script its
// letters belong to; the second compares the numbers in the texts; the third shapes every text and
// looks for characters that no font face can draw.
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence. The two bytes C3 A9 make n = 2; C3 keeps
        // its low five bits, 3, and 3 * 64 + 0x29 gives E9, the letter é.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The bound on the index keeps a sequence cut off at the end of the text from reading past
        // it.
        for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(n);
    }
    return out;
}

enum class Script { Latin, Arabic, Cyrillic, Greek, Han, Kana, Hangul, Thai, Other };

// Digits, blanks, punctuation and symbols come out as Other and count neither for nor against a
// language. D7 and F7 are left out of the Latin range because they are the multiplication and
// division signs.
Script scriptOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
        (c >= 0x1E00 && c <= 0x1EFF))
        return Script::Latin;
    if ((c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if (c >= 0x400 && c <= 0x4FF) return Script::Cyrillic;
    if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return Script::Greek;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return Script::Han;
    if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return Script::Hangul;
    if (c >= 0xE00 && c <= 0xE7F) return Script::Thai;
    return Script::Other;
}

// The scripts a language's own words are written in.
std::vector<Script> ownScripts(const std::string& code) {
    if (code == "ar") return {Script::Arabic};
    if (code == "bg" || code == "ru" || code == "uk") return {Script::Cyrillic};
    if (code == "el") return {Script::Greek};
    if (code == "zh") return {Script::Han};
    if (code == "ja") return {Script::Han, Script::Kana};
    if (code == "ko") return {Script::Hangul};
    if (code == "th") return {Script::Thai};
    // Any code not listed above counts as Latin, so a new language in another script needs its own
    // line here.
    return {Script::Latin};
}

// Names of the social networks stay as their owners write them, in every language.
bool isBrandName(int id) { return id >= 98 && id <= 101; }

// An empty error means the whole file was read; texts may still hold entries when error is set, so
// callers check error first.
struct Table {
    std::string error;
    std::map<int, std::string> texts;
};

Table readTable(const std::string& code) {
    Table t;
    const std::string path = std::string(GS_CONTENT_DIR) + "/lang/" + code + ".json";
    std::ifstream in(path);
    if (!in) {
        t.error = path + " is missing";
        return t;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, malformed JSON comes back as a discarded value and is reported
    // like any other wrong shape.
    const auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.contains("texts") || !j["texts"].is_object()) {
        t.error = path + " is not a text table";
        return t;
    }
    for (const auto& [key, value] : j["texts"].items()) {
        if (!value.is_string()) {
            // Faulty entries are collected and the loop goes on, so one run names them all.
            t.error += path + ": \"" + key + "\" is not a string; ";
            continue;
        }
        try {
            std::size_t used = 0;
            const int id = std::stoi(key, &used);
            // stoi stops at the first character that is no digit: "12a" gives 12 with 2 of 3
            // characters used and is refused. A key without digits makes stoi throw by itself, and
            // the same handler reports both.
            if (used != key.size() || id < 0 || id >= Localisation::kWordCount) throw std::out_of_range(key);
            t.texts[id] = value.get<std::string>();
        } catch (const std::exception&) {
            t.error += path + ": \"" + key + "\" is not a word identifier; ";
        }
    }
    return t;
}

// Changes only the letters a to z; bytes of accented letters stay as they are, which is enough for
// a comparison where both sides pass through here.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

class LanguageFiles : public ::testing::TestWithParam<int> {
protected:
    const char* code() const { return Localisation::languages()[std::size_t(GetParam())].code; }
};

TEST_P(LanguageFiles, HoldEveryWordInTheLanguagesOwnScript) {
    const Table t = readTable(code());
    ASSERT_EQ(t.error, "");
    const Table english = readTable("en");
    ASSERT_EQ(english.error, "");
    // Every word English has, every language has (the table's identifiers have gaps between
    // the ranges in use).
    ASSERT_FALSE(english.texts.empty());
    for (const auto& [id, englishText] : english.texts) {
        auto it = t.texts.find(id);
        ASSERT_TRUE(it != t.texts.end()) << code() << ".json lacks word identifier " << id;
        EXPECT_NE(it->second, "") << code() << ".json: word identifier " << id << " is empty";
    }
    // Compared with itself, each English text would count as copied.
    if (std::string(code()) == "en") return;

    // A word the translator left in English shows up as a Latin text in a non-Latin language,
    // or as the English text itself in a Latin one. A few short words are the same in many
    // languages ("OK", "BONUS", "VIDEO"); whole screens of English are not.
    const auto scripts = ownScripts(code());
    const bool latin = scripts.front() == Script::Latin;
    std::vector<int> foreign;
    for (const auto& [id, text] : t.texts) {
        if (isBrandName(id)) continue;
        bool own = false, other = false;
        for (char32_t c : decode(text)) {
            // Latin letters inside a non-Latin text are tolerated, as in a Russian sentence with
            // "OK" in it; in a Latin language a letter of any other script marks the text as
            // mixed.
            const Script s = scriptOf(c);
            if (s == Script::Other) continue;
            if (std::find(scripts.begin(), scripts.end(), s) != scripts.end())
                own = true;
            else if (s != Script::Latin || latin)
                other = true;
        }
        // Mixing fails at once, outside the allowance below: a Cyrillic letter that looks like a
        // Latin one is an error however rarely it occurs.
        if (other && latin) {
            ADD_FAILURE() << code() << ".json: word identifier " << id << " mixes in another script: " << text;
            continue;
        }
        // For a Latin language a text is suspect when it equals the English one apart from case;
        // for the others, when it has no letter of their own script, so a bare "OK" counts there
        // too.
        const bool copied = latin ? upper(text) == upper(english.texts.at(id)) : !own;
        if (copied) foreign.push_back(id);
    }
    std::string list;
    for (int id : foreign) list += std::to_string(id) + " (" + t.texts.at(id) + ") ";
    // The limit is a total per language: a Latin one passes with 20 such texts and fails with 21,
    // the others pass with 6 and fail with 7.
    EXPECT_LE(foreign.size(), latin ? 20u : 6u) << code() << ".json: texts not in the language: " << list;
}

// The numbers of a text ("level 10", "DAY 3"), in order of appearance.
std::multiset<std::string> numbersIn(const std::string& text) {
    std::multiset<std::string> out;
    std::string run;
    // The added blank closes a number at the very end: without it "DAY 3" would leave its 3 in run
    // and never store it. Only the digits 0 to 9 count, so a number written in other digits is
    // taken as lost.
    for (char c : text + " ") {
        if (c >= '0' && c <= '9')
            run += c;
        else if (!run.empty())
            out.insert(std::exchange(run, std::string()));
    }
    return out;
}

TEST_P(LanguageFiles, KeepEveryNumberOfTheEnglishText) {
    const Table t = readTable(code());
    const Table english = readTable("en");
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(english.error, "");
    // 218 and 219 are the two lines of one sentence: word order may move the number between them.
    auto numbers = [](const Table& table, int id) {
        auto n = numbersIn(table.texts.count(id) ? table.texts.at(id) : "");
        // Both lines are pooled under 218, in English and in the translation alike, which is why
        // the loop below passes over 219.
        if (id == 218) n.merge(numbersIn(table.texts.count(219) ? table.texts.at(219) : ""));
        return n;
    };
    for (const auto& [id, text] : english.texts) {
        if (id == 219) continue;
        const auto ours = numbers(t, id);
        // The check runs one way: every English number must occur in the translation, while
        // additional numbers there are allowed.
        for (const std::string& n : numbers(english, id))
            EXPECT_TRUE(ours.count(n)) << code() << ".json: word identifier " << id << " lost the number " << n << ": "
                                       << (t.texts.count(id) ? t.texts.at(id) : "");
    }
}

TEST_P(LanguageFiles, EveryCharacterHasAGlyphInTheFaceTheRendererPicks) {
    const Table t = readTable(code());
    ASSERT_EQ(t.error, "");
    // Static, so the fonts and the atlas are set up once and serve all languages. They keep their
    // state between cases, so the language has to be set anew each time.
    static gs::FontLibrary fonts;
    static gs::GlyphAtlas atlas(2048, 2048);
    static gs::TextShaper shaper(fonts, atlas);
    fonts.setLanguage(code());
    gs::TextStyle style;
    style.fontSize = 24;
    for (const auto& [id, text] : t.texts) {
        const gs::TextLayout layout = shaper.layout(text, style);
        for (const gs::TextQuad& q : layout.quads) {
            // Stops at the first character without a face, whereas glyph 0, the missing-glyph
            // entry of a font, is noted and the remaining texts are still checked.
            ASSERT_NE(q.face, gs::FontId::Placeholder) << code() << ".json: word identifier " << id
                                                       << " has a character no face covers at byte " << q.cluster << ": " << text;
            EXPECT_NE(q.glyph, 0u) << code() << ".json: word identifier " << id << " draws a missing-glyph box at byte "
                                   << q.cluster << ": " << text;
        }
    }
    // The pop-up's own names are drawn in their own language's style.
    const auto& info = Localisation::languages()[std::size_t(GetParam())];
    style.language = info.code;
    for (const gs::TextQuad& q : shaper.layout(info.ownName, style).quads) {
        EXPECT_NE(q.face, gs::FontId::Placeholder) << info.ownName;
        EXPECT_NE(q.glyph, 0u) << info.ownName;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFiles, ::testing::Range(0, Localisation::kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // Uses the language's name in place of the index, so a failing case
                             // can be recognised and filtered by name.
                             return std::string(Localisation::languages()[std::size_t(i.param)].name);
                         });

} // namespace
