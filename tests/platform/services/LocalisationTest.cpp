#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "platform/core/Paths.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"

namespace gs {
namespace {

class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gs-lang-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Prefs::open(dir_);
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        Prefs::close();
        std::filesystem::remove_all(dir_);
    }

    static std::filesystem::path fixtures() { return std::filesystem::path(GS_TEST_DATA_DIR) / "io" / "lang"; }

    std::filesystem::path dir_;
};

TEST_F(LocalisationTest, LanguageListKeepsItsFixedOrder) {
    const auto& langs = Localisation::languages();
    EXPECT_STREQ(langs[0].name, "Afrikaans");
    EXPECT_STREQ(langs[6].name, "English");
    EXPECT_STREQ(langs[8].name, "German");
    EXPECT_STREQ(langs[18].name, "Norwegian");
    EXPECT_STREQ(langs[29].name, "Vietnamese");
    std::set<std::string> codes;
    for (const auto& l : langs) codes.insert(l.code);
    EXPECT_EQ(codes.size(), 30u);
    EXPECT_EQ(Localisation::find("German"), 8);
    EXPECT_EQ(Localisation::find("de"), 8);
    EXPECT_EQ(Localisation::find("Klingon"), -1);
}

TEST_F(LocalisationTest, FirstLanguageFollowsTheLocale) {
    const std::pair<const char*, int> cases[] = {
        {"de_DE.UTF-8", 8}, {"fr", 7}, {"nb_NO", 18}, {"nn", 18}, {"in_ID", 12}, {"pt-BR", 19},
        {"C", 6}, {"", 6}, {"POSIX", 6}, {"xx_YY", 6}, {"zh_CN.GB2312", 3},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(Localisation::languageForLocale(locale), expected) << locale;

    ::setenv("LANG", "de_AT.UTF-8", 1);
    Localisation l(fixtures());
    EXPECT_EQ(l.currentLanguage(), 8);
}

TEST_F(LocalisationTest, TextsComeFromTheCurrentLanguageWithEnglishBehind) {
    Localisation l(fixtures());
    EXPECT_EQ(l.currentLanguage(), Localisation::kEnglish);
    EXPECT_EQ(l.text(0), "PLAY");
    l.setCurrentLanguage(8);
    EXPECT_EQ(l.text(0), "SPIELEN");
    EXPECT_EQ(l.text(1), "SETTINGS");  // missing in German
    EXPECT_EQ(l.text(219), "LAST");
    EXPECT_EQ(l.text(5), "");          // not a text in the file, and not in English
    EXPECT_EQ(l.text(100), "");        // in no language
    EXPECT_EQ(l.text(-1), "");
    EXPECT_EQ(l.text(220), "");
    l.setCurrentLanguage(7);           // a file that is not a table
    EXPECT_EQ(l.text(0), "PLAY");
    l.setCurrentLanguage(21);          // no file at all
    EXPECT_EQ(l.text(12), "LOADING...");
}

TEST_F(LocalisationTest, SettingALanguageNeitherStoresNorRefreshes) {
    Localisation l(fixtures());
    int refreshes = 0;
    const int id = l.addListener([&] { ++refreshes; });
    l.setCurrentLanguage(8);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(Prefs::HasKey(Localisation::kStoreKey));
    EXPECT_EQ(Localisation(fixtures()).currentLanguage(), Localisation::kEnglish);

    l.applyCurrentLanguage();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Prefs::GetString(Localisation::kStoreKey), "de");
    // The next run starts in the stored language.
    Localisation next(fixtures());
    EXPECT_EQ(next.currentLanguage(), 8);
    EXPECT_EQ(next.text(12), "LADEN...");

    l.setCurrentLanguage(99); // ignored
    EXPECT_EQ(l.currentLanguage(), 8);
    l.removeListener(id);
    l.applyCurrentLanguage();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LocalisationTest, ListenersMayLeaveWhileBeingTold) {
    Localisation l(fixtures());
    int a = 0, b = 0;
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

TEST_F(LocalisationTest, ShippedTextsCoverTheIdentifiersTheCodeAsksFor) {
    Localisation l(Paths::contentDir() / "lang");
    for (int position : {Localisation::kEnglish, 8}) {
        l.setCurrentLanguage(position);
        for (int id : {12, 174, 175, 211, 212, 213, 214, 215, 216}) EXPECT_NE(l.text(id), "") << position << " " << id;
    }
}

} // namespace
} // namespace gs
