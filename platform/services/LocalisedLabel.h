#pragma once
// The localisation package's label component: it names a word identifier and keeps the Text on
// its object showing that word in the current language. It refreshes when it is enabled and
// whenever the package re-applies its language (Localisation::applyCurrentLanguage).
//
//   { "type": "LocalisedLabel", "wordId": 0 }   // beside a Text: shows "PLAY", "SPIELEN", ...
//
// A word is longer in one language than in another, so a label fits its text to the Text's
// rectangle: it wraps at word breaks and shrinks, down to 40% of the Text's font size, until the
// words fit whole. A Text that already sizes itself (resizeTextForBestFit) keeps its own range;
// "fitToBox": false leaves the Text as the scene made it.
//
// Pages read from the right in a right-to-left language: there a label set to sit at the left of
// its box sits at the right, and back when the language changes again.

#include "platform/core/Reflection.h"

namespace gs {

class LocalisedLabel : public Behaviour {
    GS_COMPONENT(LocalisedLabel, Behaviour)
public:
    ~LocalisedLabel() override;

    int wordId = 0;
    bool fitToBox = true;

    // Writes the word's text into the object's Text (nothing when there is none).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void fit();

    int listener_ = 0;
    bool fitted_ = false;
    bool alignmentKept_ = false;
    int sceneAlignment_ = 0; // the Text's alignment as the scene made it
};

} // namespace gs
