#pragma once
// The language pop-up ("UI_LanguagesPopup"): thirty buttons, one per language, each named after
// its language in English ("German") and showing the language's own name ("Deutsch"). A press
// stores the choice, switches the localisation package and re-reads every label on screen.
//
// Stored settings: "languagenumber" (the chosen language's number), "selectedLanguageButton" (the
// number whose button is highlighted) and "firsttimetolang" ("true" until the first choice). The
// first opening writes English (6), 0 and "true"; until then nothing here touches the package,
// which starts in the system's language.

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"

class ChangeLanguages : public gs::Behaviour {
    GS_COMPONENT(ChangeLanguages, gs::Behaviour)
public:
    std::vector<gs::Ref<gs::Button>> allLanguageButtons;
    std::shared_ptr<gs::Sprite> langSelectedSpr;
    std::shared_ptr<gs::Sprite> normalSpr;
    gs::Ref<gs::Button> selectedLangButton; // kept for the scene; the logic does not use it
    // Where the pop-up has no button pictures, the highlight is a tint of the button's image.
    glm::vec4 langSelectedColor{0.95f, 0.62f, 0.12f, 1.0f};
    glm::vec4 normalColor{0.16f, 0.17f, 0.2f, 0.92f};
    int mynum = 0;
    int btnCount = 0;

    void OnEnable() override;
    void Start() override;

    // Bound to every language button with the button's object name; an unknown name does nothing.
    void OnButtonClick(const std::string& btnName);
    // Bound to the close button: hides the pop-up.
    void CloseBtnClicked();

    // The language number of a button name ("German" -> 8), -1 for a name not in the table.
    static int languageNumberOf(const std::string& btnName);
    // The language's own name in its own script, as its button shows it ("Deutsch", "العربية").
    static const char* ownName(int languageNumber);

private:
    void paint(gs::Button* button, bool selected);
};
