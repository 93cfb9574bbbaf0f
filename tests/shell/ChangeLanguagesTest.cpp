// The language pop-up as the template builds it: stored keys, highlight, the package's language
// and the labels a choice re-reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/services/Localisation.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ChangeLanguages.h"
#include "shell/LangButtonCount.h"
#include "shell/TextLocalisation.h"

namespace {

using gs::Localisation;
using gs::Prefs;

// Checks the language pop-up by building it from its template in an empty world and calling its
// click handlers directly. Each test gets its own settings directory, a store wiped back to a
// first run, and English as the language; open() then activates the pop-up and steps one frame,
// and the assertions read the store, the log, the current language and the button colours.
// Localisation, Prefs, Log and World are shared by the whole process, so SetUp and TearDown reset
// them around each test.
class ChangeLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::Log::setEcho(false);
        // Some tests demand exactly one log line with a given text, so lines left by an earlier
        // test in the same process have to go first.
        gs::Log::clearHistory();
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        // Process id and test name together keep the stores of tests running side by side apart.
        dir_ = std::filesystem::temp_directory_path() / ("gs-changelang-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Prefs::open(dir_);
        gs::World::get().reset();
        // Setting the language leaves a key in the store, so the wipe has to come after it; the
        // other way round the store would not look like a first run.
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        Localisation::instance().applyCurrentLanguage();
        Prefs::DeleteAll(); // the package's own key too: a first run
        canvas_ = gs::GameObject::Create("Canvas");
        canvas_->AddComponent<gs::Canvas>();
        popup_ = gs::Templates::Instantiate("UI_LanguagesPopup", {}, {}, canvas_->transform());
        // A failed assertion here keeps the test body from running, so the tests can use popup_
        // and langs_ without checking them.
        ASSERT_NE(popup_, nullptr);
        langs_ = popup_->GetComponent<ChangeLanguages>();
        ASSERT_NE(langs_, nullptr);
    }
    void TearDown() override {
        // The objects go while the store is still open, the language is put back before the store
        // closes, and the directory is removed once nothing has its file open.
        gs::World::get().reset();
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        Prefs::close();
        std::filesystem::remove_all(dir_);
    }

    // Activation alone is not enough: the frame gives the components their first update before a
    // test looks at them.
    void open() {
        popup_->SetActive(true);
        gs::World::get().step(1.0 / 60.0);
    }
    // A page of the menu with a few labels and its TextLocalisation.
    gs::GameObject* page(std::initializer_list<int> words) {
        gs::GameObject* p = gs::GameObject::Create("Page");
        // The page stays inactive until its labels and its TextLocalisation are in place, so
        // whatever runs on activation finds the full set; the German test expects mystring to list
        // the words in the order given here.
        p->SetActive(false);
        p->transform()->SetParent(canvas_->transform());
        for (int w : words) {
            gs::GameObject* g = gs::GameObject::Create("Label" + std::to_string(w));
            g->transform()->SetParent(p->transform());
            g->AddComponent<gs::Text>();
            g->AddComponent<gs::LocalisedLabel>()->wordId = w;
        }
        p->AddComponent<TextLocalisation>();
        p->SetActive(true);
        return p;
    }
    // The word must be one that was passed to page(): labels are found by the name built there,
    // and the result of Find is used unchecked.
    static std::string labelText(gs::GameObject* page, int word) {
        return page->transform()->Find("Label" + std::to_string(word))->gameObject()->GetComponent<gs::Text>()->text();
    }
    bool highlighted(int index) const {
        return langs_->allLanguageButtons[std::size_t(index)]->GetComponent<gs::Image>()->color() == langs_->langSelectedColor;
    }
    // Returns every highlighted index rather than the first, so comparing with {8} also proves
    // that the earlier highlight on button 0 was taken away.
    std::vector<int> highlightedButtons() const {
        std::vector<int> out;
        for (int i = 0; i < int(langs_->allLanguageButtons.size()); ++i)
            if (highlighted(i)) out.push_back(i);
        return out;
    }

    std::filesystem::path dir_;
    gs::GameObject* canvas_ = nullptr;
    gs::GameObject* popup_ = nullptr;
    ChangeLanguages* langs_ = nullptr;
};

TEST_F(ChangeLanguagesTest, ThirtyButtonsNamedAfterTheirLanguageShowItsOwnName) {
    ASSERT_EQ(langs_->allLanguageButtons.size(), std::size_t(Localisation::kLanguageCount));
    // One index has to agree everywhere: position in the list, language number, object name and
    // the argument of the click call. A button moved in the template without its data fails here.
    for (int i = 0; i < Localisation::kLanguageCount; ++i) {
        const auto& info = Localisation::languages()[std::size_t(i)];
        gs::Button* b = langs_->allLanguageButtons[std::size_t(i)];
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->gameObject()->name(), info.name);
        EXPECT_EQ(ChangeLanguages::languageNumberOf(info.name), i);
        const auto* count = b->GetComponent<LangButtonCount>();
        ASSERT_NE(count, nullptr) << info.name;
        EXPECT_EQ(count->languageButtonCount, i);
        EXPECT_EQ(count->languageNumber, i);
        ASSERT_EQ(b->onClick.calls.size(), 1u) << info.name;
        EXPECT_EQ(b->onClick.calls[0].method, "OnButtonClick");
        EXPECT_EQ(b->onClick.calls[0].stringArgument, info.name);
        const auto* label = b->GetComponentInChildren<gs::Text>(true);
        ASSERT_NE(label, nullptr) << info.name;
        EXPECT_EQ(label->text(), info.ownName);
        EXPECT_EQ(label->language, info.code);
    }
    // Two known names pin the order of the list, and 30, one past the last index 29, must give an
    // empty text rather than read beyond the table.
    EXPECT_STREQ(ChangeLanguages::ownName(8), "Deutsch");
    EXPECT_STREQ(ChangeLanguages::ownName(1), "العربية");
    EXPECT_STREQ(ChangeLanguages::ownName(30), "");
}

TEST_F(ChangeLanguagesTest, FirstOpeningWritesTheDefaultsAndKeepsTheStartingLanguage) {
    // Before the screen has ever been opened the stored number reads 0, and nothing applies it.
    EXPECT_EQ(Prefs::GetInt("languagenumber"), 0);
    // The active language is made to differ from the default, so that an opening which applied the
    // stored 6 would be noticed: the store must say 6 while the current language stays 8.
    Localisation::instance().setCurrentLanguage(8); // say the system's language is German
    open();
    EXPECT_EQ(Prefs::GetInt("languagenumber"), 6);
    EXPECT_EQ(Prefs::GetString("firsttimetolang"), "true");
    EXPECT_EQ(Prefs::GetInt("selectedLanguageButton"), 0);
    EXPECT_EQ(gs::Log::countContaining("language number::6"), 1u);
    EXPECT_EQ(Localisation::instance().currentLanguage(), 8); // the default is not a choice
    EXPECT_EQ(highlightedButtons(), std::vector<int>{0});
}

TEST_F(ChangeLanguagesTest, PressingGermanStoresItRereadsEveryLabelAndHighlightsTheButton) {
    gs::GameObject* menu = page({0, 1, 12});
    gs::GameObject* hud = page({27});
    // Pins the English starting text, without which the later check that the label no longer reads
    // PLAY would prove nothing.
    ASSERT_EQ(labelText(menu, 0), "PLAY");
    open();
    gs::GameObject* german = langs_->allLanguageButtons[8]->gameObject();
    // Gives the button the focus a real press would give it, since OnButtonClick is called here
    // without going through the event system. The next test covers a press with nothing selected.
    gs::EventSystem::SetSelected(german);
    langs_->OnButtonClick("German");

    EXPECT_EQ(Prefs::GetInt("languagenumber"), 8);
    EXPECT_EQ(Prefs::GetInt("selectedLanguageButton"), 8);
    EXPECT_EQ(Prefs::GetString("firsttimetolang"), "false");
    EXPECT_EQ(langs_->mynum, 8);
    EXPECT_EQ(langs_->btnCount, 8);
    EXPECT_EQ(Localisation::instance().currentLanguage(), 8);
    EXPECT_EQ(highlightedButtons(), std::vector<int>{8});
    EXPECT_EQ(gs::Log::countContaining("language is::8"), 1u);

    // A second Localisation reading the same files supplies the expected texts, so the labels are
    // not compared with the instance that filled them.
    gs::Localisation de(std::filesystem::path(GS_CONTENT_DIR) / "lang");
    de.setCurrentLanguage(8);
    for (int w : {0, 1, 12}) EXPECT_EQ(labelText(menu, w), de.text(w)) << w;
    EXPECT_EQ(labelText(hud, 27), de.text(27));
    EXPECT_NE(labelText(menu, 0), "PLAY");
    EXPECT_EQ(menu->GetComponent<TextLocalisation>()->mystring, (std::vector<int>{0, 1, 12}));

    // The next opening highlights the chosen language, and the next run starts in it.
    popup_->SetActive(false);
    open();
    EXPECT_EQ(highlightedButtons(), std::vector<int>{8});
    EXPECT_EQ(Localisation(std::filesystem::path(GS_CONTENT_DIR) / "lang").currentLanguage(), 8);
}

TEST_F(ChangeLanguagesTest, APressWithoutFocusHighlightsThatLanguagesButton) {
    open();
    // With nothing selected, the name is all that leads to the button: "Thai" has to end at index
    // 26.
    gs::EventSystem::SetSelected(nullptr);
    langs_->OnButtonClick("Thai");
    EXPECT_EQ(highlightedButtons(), std::vector<int>{26});
    EXPECT_EQ(langs_->btnCount, 26);
}

TEST_F(ChangeLanguagesTest, AnUnknownNameChangesNothing) {
    open();
    gs::GameObject* menu = page({0});
    // Names must match exactly: the list tries an unknown language, an empty name, wrong case, a
    // language code and a trailing blank. After each one the state must still be what the first
    // opening left: number 6, "true" and button 0.
    for (const char* name : {"Klingon", "", "german", "de", "English "}) {
        langs_->OnButtonClick(name);
        EXPECT_EQ(Prefs::GetInt("languagenumber"), 6) << name;
        EXPECT_EQ(Prefs::GetString("firsttimetolang"), "true") << name;
        EXPECT_EQ(Localisation::instance().currentLanguage(), Localisation::kEnglish) << name;
        EXPECT_EQ(labelText(menu, 0), "PLAY") << name;
        EXPECT_EQ(highlightedButtons(), std::vector<int>{0}) << name;
    }
}

TEST_F(ChangeLanguagesTest, AStoredNumberOutsideTheListShowsEnglish) {
    // Sets up a returning player whose stored numbers lie beyond the last index, 29. The current
    // language starts at 21, so English afterwards can only come from the opening itself, and no
    // button is highlighted because none has index 42.
    Prefs::SetString("firsttimetolang", "false");
    Prefs::SetInt("selectedLanguageButton", 42);
    Prefs::SetInt("languagenumber", 42);
    Localisation::instance().setCurrentLanguage(21);
    open();
    EXPECT_EQ(Localisation::instance().currentLanguage(), Localisation::kEnglish);
    EXPECT_EQ(gs::Log::countContaining("stored language number 42"), 1u);
    EXPECT_TRUE(highlightedButtons().empty());
}

TEST_F(ChangeLanguagesTest, CloseHidesThePopup) {
    open();
    langs_->CloseBtnClicked();
    EXPECT_FALSE(popup_->activeSelf());
}

} // namespace
