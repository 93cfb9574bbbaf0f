/*
 * Lets the player pick a language from a set of buttons and keeps the choice in Prefs. OnEnable
 * writes defaults and paints the buttons, Start applies the stored language, and OnButtonClick
 * stores, applies and repaints. The three keys tie them together: until firsttimetolang turns from
 * true to false, the stored language number does not count as a choice. A language number and a
 * position in allLanguageButtons are separate things, matched through LangButtonCount.
 */
#include "shell/ChangeLanguages.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "shell/LangButtonCount.h"
#include "shell/SoundManager.h"
#include "shell/TextLocalisation.h"

GS_REGISTER_COMPONENT(ChangeLanguages)

namespace {
constexpr const char* kLanguageNumber = "languagenumber";
constexpr const char* kFirstTime = "firsttimetolang";
constexpr const char* kSelectedButton = "selectedLanguageButton";
} // namespace

void ChangeLanguages::Reflect(gs::TypeBuilder<ChangeLanguages>& t) {
    t.field("allLanguageButtons", &ChangeLanguages::allLanguageButtons)
        .field("langSelectedSpr", &ChangeLanguages::langSelectedSpr)
        .field("normalSpr", &ChangeLanguages::normalSpr)
        .field("selectedLangButton", &ChangeLanguages::selectedLangButton)
        .field("langSelectedColor", &ChangeLanguages::langSelectedColor)
        .field("normalColor", &ChangeLanguages::normalColor)
        .field("mynum", &ChangeLanguages::mynum)
        .field("btnCount", &ChangeLanguages::btnCount)
        .method("OnButtonClick", &ChangeLanguages::OnButtonClick)
        .method("CloseBtnClicked", &ChangeLanguages::CloseBtnClicked);
}

// Compares exactly with each language's name and returns its position in the table; -1 tells
// OnButtonClick to change nothing.
int ChangeLanguages::languageNumberOf(const std::string& btnName) {
    const auto& langs = gs::Localisation::languages();
    for (int i = 0; i < gs::Localisation::kLanguageCount; ++i)
        if (btnName == langs[std::size_t(i)].name) return i;
    return -1;
}

const char* ChangeLanguages::ownName(int languageNumber) {
    if (languageNumber < 0 || languageNumber >= gs::Localisation::kLanguageCount) return "";
    return gs::Localisation::languages()[std::size_t(languageNumber)].ownName;
}

// A sprite wins over a colour: the tint is used only when the sprite for that state is unset.
void ChangeLanguages::paint(gs::Button* button, bool selected) {
    if (!button) return;
    gs::Image* image = button->GetComponent<gs::Image>();
    if (!image) return;
    const auto& sprite = selected ? langSelectedSpr : normalSpr;
    if (sprite)
        image->sprite(sprite);
    else
        image->color(selected ? langSelectedColor : normalColor);
}

void ChangeLanguages::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
    if (!gs::Prefs::HasKey(kFirstTime)) gs::Prefs::SetString(kFirstTime, "true");
    if (!gs::Prefs::HasKey(kSelectedButton)) gs::Prefs::SetInt(kSelectedButton, 0);
    if (!gs::Prefs::HasKey(kLanguageNumber)) gs::Prefs::SetInt(kLanguageNumber, gs::Localisation::kEnglish);

    if (gs::Prefs::GetString(kFirstTime) == "true") {
        // Nothing has been chosen yet, so the first button is marked whatever language it stands
        // for.
        for (std::size_t i = 0; i < allLanguageButtons.size(); ++i) paint(allLanguageButtons[i], i == 0);
        return;
    }
    // Despite its key, this is a language number, as OnButtonClick saves mynum here, so it is
    // compared with languageNumber and not with the button's position.
    const int selected = gs::Prefs::GetInt(kSelectedButton);
    for (auto& button : allLanguageButtons) {
        const auto* count = button ? button->GetComponent<LangButtonCount>() : nullptr;
        paint(button, count && count->languageNumber == selected);
    }
}

void ChangeLanguages::Start() {
    const int stored = gs::Prefs::GetInt(kLanguageNumber, 0);
    gs::Log::info("lang", "language number::" + std::to_string(stored));
    // Until the player has chosen, the stored number is only the default the first opening
    // wrote (English); the package already started in the system's language and keeps it.
    if (gs::Prefs::GetString(kFirstTime) == "true") return;
    // The number indexes the language table, so it must be in range. A bad one is replaced for
    // this run only; Prefs keeps it until the player chooses again.
    if (stored < 0 || stored >= gs::Localisation::kLanguageCount) {
        gs::Log::warning("lang", "stored language number " + std::to_string(stored) + " is not a language: English shown");
        gs::Localisation::instance().setCurrentLanguage(gs::Localisation::kEnglish);
        return;
    }
    gs::Localisation::instance().setCurrentLanguage(stored);
}

void ChangeLanguages::OnButtonClick(const std::string& btnName) {
    const int number = languageNumberOf(btnName);
    if (number < 0) return;
    mynum = number;
    gs::Prefs::SetInt(kLanguageNumber, number);
    auto& package = gs::Localisation::instance();
    package.setCurrentLanguage(number);
    package.applyCurrentLanguage();

    // All buttons are cleared first, so the one painted below is the only one marked.
    for (auto& button : allLanguageButtons) paint(button, false);
    gs::Log::info("lang", "language is::" + std::to_string(gs::Prefs::GetInt(kLanguageNumber)));

    // The pressed button holds the focus. A press that did not come through the pointer (the
    // console, a test) leaves the focus elsewhere: the button of that language is meant then.
    const LangButtonCount* count = nullptr;
    if (gs::GameObject* focused = gs::EventSystem::selected()) count = focused->GetComponent<LangButtonCount>();
    if (!count)
        for (auto& button : allLanguageButtons)
            if (auto* c = button ? button->GetComponent<LangButtonCount>() : nullptr; c && c->languageNumber == number) {
                count = c;
                break;
            }
    // languageButtonCount serves as the position in allLanguageButtons; the check below keeps an
    // out-of-range one from being used as an index.
    if (count) btnCount = count->languageButtonCount;
    gs::Prefs::SetInt(kSelectedButton, mynum);
    if (btnCount >= 0 && std::size_t(btnCount) < allLanguageButtons.size())
        paint(allLanguageButtons[std::size_t(btnCount)], true);
    // From here on Start applies the stored number and OnEnable marks the chosen button.
    if (gs::Prefs::GetString(kFirstTime) != "false") gs::Prefs::SetString(kFirstTime, "false");

    // Comes after the new language is applied, so that the refreshed texts can use it.
    TextLocalisation::RefreshEverywhere();
}

void ChangeLanguages::CloseBtnClicked() { gameObject()->SetActive(false); }
