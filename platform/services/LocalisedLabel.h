#pragma once
// The localisation package's label component: it names a word identifier and keeps the Text on
// its object showing that word in the current language. It refreshes when it is enabled and
// whenever the package re-applies its language (Localisation::applyCurrentLanguage).
//
//   { "type": "LocalisedLabel", "wordId": 0 }   // beside a Text: shows "PLAY", "SPIELEN", ...

#include "platform/core/Reflection.h"

namespace gs {

class LocalisedLabel : public Behaviour {
    GS_COMPONENT(LocalisedLabel, Behaviour)
public:
    ~LocalisedLabel() override;

    int wordId = 0;

    // Writes the word's text into the object's Text (nothing when there is none).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};

} // namespace gs
