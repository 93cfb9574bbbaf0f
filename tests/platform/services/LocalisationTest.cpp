/*
 * Checks how the game picks its language, finds a text and tells listeners about a change. The
 * first language comes from the stored code if it is a known one, otherwise from the system's
 * locale variables, with English as the last resort. setCurrentLanguage() changes one Localisation
 * object, while applyCurrentLanguage() stores the choice and calls the listeners. The tests use
 * language positions as plain numbers, for example 6 for English and 8 for German.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "tests/support/ScratchStore.h"

namespace gs {
namespace {

// Gives each test its own scratch store and a neutral locale, so neither a stored language nor the
// machine's settings decide the result.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = store_.open("lang", ScratchStore::DataDir::Keep);
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANGUAGE");
        // Keeps the expected complaints off the console; the tests count them in the log instead.
        Log::setEcho(false);
    }
    void TearDown() override { store_.close(); }
    ScratchStore store_;

    // Language files made for these tests, several of them broken or incomplete on purpose.
    static std::filesystem::path fixtures() { return std::filesystem::path(GS_TEST_DATA_DIR) / "io" / "lang"; }

    std::filesystem::path dir_;
};

// Other tests and callers pass positions as numbers, so inserting or sorting entries would
// silently switch languages.
TEST_F(LocalisationTest, LanguageListKeepsItsFixedOrder) {
    const auto& langs = Localisation::languages();
    EXPECT_STREQ(langs[0].name, "Afrikaans");
    EXPECT_STREQ(langs[6].name, "English");
    EXPECT_STREQ(langs[8].name, "German");
    EXPECT_STREQ(langs[18].name, "Norwegian");
    EXPECT_STREQ(langs[29].name, "Vietnamese");
    std::set<std::string> codes;
    for (const auto& l : langs) codes.insert(l.code);
    // A set drops duplicates, so 30 codes here means that many different ones. find() accepts a
    // name or a code and gives -1 for neither.
    EXPECT_EQ(codes.size(), 30u);
    EXPECT_EQ(Localisation::find("German"), 8);
    EXPECT_EQ(Localisation::find("de"), 8);
    EXPECT_EQ(Localisation::find("Klingon"), -1);
}

// The region and encoding are ignored: "de_DE.UTF-8" gives 8. Both Norwegian codes, "nb" and "nn",
// lead to 18, and the old Indonesian code "in" to 12. An unknown or empty locale gives English, 6.
TEST_F(LocalisationTest, FirstLanguageFollowsTheLocale) {
    const std::pair<const char*, int> cases[] = {
        {"de_DE.UTF-8", 8}, {"fr", 7}, {"nb_NO", 18}, {"nn", 18},   {"in_ID", 12},       {"pt-BR", 19},
        {"C", 6},           {"", 6},   {"POSIX", 6},  {"xx_YY", 6}, {"zh_CN.GB2312", 3},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(Localisation::languageForLocale(locale), expected) << locale;

    ::setenv("LANG", "de_AT.UTF-8", 1);
    // Nothing is stored in the fresh scratch store, so the constructor goes by LANG.
    Localisation l(fixtures());
    EXPECT_EQ(l.currentLanguage(), 8);
}

TEST_F(LocalisationTest, FirstLanguageIsTheFirstPreferredOneWeHave) {
    // "xx" is unknown and skipped, and "de_DE" wins over the later "fr". With no match the result
    // is -1, not English, which lets the caller tell that the list settled nothing.
    EXPECT_EQ(Localisation::languageForPreferences("xx:de_DE:fr"), 8);
    EXPECT_EQ(Localisation::languageForPreferences("nb:en"), 18);
    EXPECT_EQ(Localisation::languageForPreferences("::"), -1);
    EXPECT_EQ(Localisation::languageForPreferences("tlh"), -1);

    ::setenv("LANG", "en_GB.UTF-8", 1);
    ::setenv("LANGUAGE", "ja:en", 1);
    // LANGUAGE comes before LANG, so Japanese at 14 is chosen although LANG asks for English.
    EXPECT_EQ(Localisation::systemLanguage(), 14);
    ::setenv("LANGUAGE", "xx", 1);
    EXPECT_EQ(Localisation::systemLanguage(), Localisation::kEnglish);
    // Under the C locale the preference list does not apply.
    ::setenv("LANG", "C", 1);
    ::setenv("LANGUAGE", "ja", 1);
    EXPECT_EQ(Localisation::systemLanguage(), Localisation::kEnglish);

    // A stored code that is not a language is logged and the system's language used.
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    Prefs::SetString(Localisation::kStoreKey, "tlh");
    EXPECT_EQ(Localisation(fixtures()).currentLanguage(), 21);
    EXPECT_EQ(Log::countContaining("stored language \"tlh\""), 1u);
}

TEST_F(LocalisationTest, BadFilesShowEnglishWithOneLineNamingFileAndWord) {
    struct Case {
        int language;
        int word;
        const char* expected;
        const char* logged; // in the one line about it
    } cases[] = {
        {8, 1, "SETTINGS", "de.json: no text for word identifier 1, English shown"}, // missing word
        {24, 0, "PLAY", "es.json: no text for word identifier 0, English shown"},    // empty text
        {24, 1, "AJUSTES", nullptr},
        {13, 0, "PLAY", "it.json: line "},                        // cut-off file
        {7, 12, "LOADING...", "fr.json has no \"texts\" object"}, // not a table
        {21, 0, "PLAY", "ru.json: English shown instead"},        // no file
        // A number no double holds: the whole file is refused, by line and field.
        {19, 0, "PLAY", "pt.json: line 4: number out of range: 1e400 (in texts, field \"1\"): English shown instead"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a complaint already made about a file in an earlier
        // case cannot hide the one expected here.
        Localisation l(fixtures());
        l.setCurrentLanguage(c.language);
        const std::size_t before = c.logged ? Log::countContaining(c.logged) : 0;
        EXPECT_EQ(l.text(c.word), c.expected) << c.language << " " << c.word;
        // The same question again: the answer must not change, and the count below proves that the
        // complaint was not repeated.
        EXPECT_EQ(l.text(c.word), c.expected) << c.language << " " << c.word;
        if (c.logged) {
            EXPECT_EQ(Log::countContaining(c.logged), before + 1) << c.logged;
        }
    }
    // A broken file is one line, not one per word.
    Localisation l(fixtures());
    l.setCurrentLanguage(13);
    const std::size_t lines = Log::countContaining("it.json");
    // Every word still gets a text from the English file or its number in brackets, so no label is
    // blank even with the file unreadable.
    for (int w = 0; w < Localisation::kWordCount; ++w) EXPECT_NE(l.text(w), "");
    EXPECT_EQ(Log::countContaining("it.json"), lines + 1);
}

// A text is looked for in the current language, then in English, and last replaced by its number
// in brackets. An identifier outside 0 to kWordCount - 1 gives an empty string instead.
TEST_F(LocalisationTest, TextsComeFromTheCurrentLanguageWithEnglishBehind) {
    Localisation l(fixtures());
    EXPECT_EQ(l.currentLanguage(), Localisation::kEnglish);
    EXPECT_EQ(l.text(0), "PLAY");
    l.setCurrentLanguage(8);
    EXPECT_EQ(l.text(0), "SPIELEN");
    EXPECT_EQ(l.text(1), "SETTINGS"); // missing in German
    EXPECT_EQ(l.text(219), "LAST");
    EXPECT_EQ(l.text(5), "[5]");     // not a text in the file, and not in English: never an empty label
    EXPECT_EQ(l.text(100), "[100]"); // in no language
    EXPECT_EQ(l.text(-1), "");
    EXPECT_EQ(l.text(Localisation::kWordCount), "");
    l.setCurrentLanguage(7); // a file that is not a table
    EXPECT_EQ(l.text(0), "PLAY");
    l.setCurrentLanguage(21); // no file at all
    EXPECT_EQ(l.text(12), "LOADING...");
}

TEST_F(LocalisationTest, SettingALanguageNeitherStoresNorRefreshes) {
    Localisation l(fixtures());
    int refreshes = 0;
    const int id = l.addListener([&] { ++refreshes; });
    l.setCurrentLanguage(8);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(Prefs::HasKey(Localisation::kStoreKey));
    // A second object sees nothing stored and a C locale, so it starts in English whatever the
    // first one was set to.
    EXPECT_EQ(Localisation(fixtures()).currentLanguage(), Localisation::kEnglish);

    l.applyCurrentLanguage();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Prefs::GetString(Localisation::kStoreKey), "de");
    // The next run starts in the stored language.
    Localisation next(fixtures());
    EXPECT_EQ(next.currentLanguage(), 8);
    EXPECT_EQ(next.text(12), "LADEN...");

    // A position outside the list leaves the current language alone.
    l.setCurrentLanguage(99); // ignored
    EXPECT_EQ(l.currentLanguage(), 8);
    l.removeListener(id);
    l.applyCurrentLanguage();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LocalisationTest, ListenersMayLeaveWhileBeingTold) {
    Localisation l(fixtures());
    int a = 0, b = 0;
    // Captured by reference because the second listener gets its id after the first lambda is
    // made. The first listener then removes the second in the middle of the round, and the second
    // must not be called any more.
    int idB = 0;
    l.addListener([&] {
        ++a;
        l.removeListener(idB);
    });
    idB = l.addListener([&] { ++b; });
    l.applyCurrentLanguage();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// Uses the real language files, and checks English and German for a fixed set of identifiers. It
// asks just that the label is not empty.
TEST_F(LocalisationTest, ShippedTextsCoverTheIdentifiersTheCodeAsksFor) {
    Localisation l(Paths::contentDir() / "lang");
    for (int position : {Localisation::kEnglish, 8}) {
        l.setCurrentLanguage(position);
        for (int id : {12, 174, 175, 211, 212, 213, 214, 215, 216}) EXPECT_NE(l.text(id), "") << position << " " << id;
    }
}

} // namespace
} // namespace gs
