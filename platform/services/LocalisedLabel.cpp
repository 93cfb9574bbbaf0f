/*
 * Ties a Text to one word identifier: enabling registers a listener and writes the word at once,
 * disabling drops the listener, and the first Refresh adjusts the Text's sizing before the word is
 * written.
 */
#include "platform/services/LocalisedLabel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

namespace gs {

GS_REGISTER_COMPONENT(LocalisedLabel)

void LocalisedLabel::Reflect(TypeBuilder<LocalisedLabel>& t) {
    t.field("wordId", &LocalisedLabel::wordId).field("fitToBox", &LocalisedLabel::fitToBox).method("Refresh", &LocalisedLabel::Refresh);
}

LocalisedLabel::~LocalisedLabel() {
    if (listener_) Localisation::instance().removeListener(listener_);
}

void LocalisedLabel::fit() {
    // Set before the checks, so fitting is decided once and later refreshes leave the sizing
    // alone.
    fitted_ = true;
    Text* text = GetComponent<Text>();
    if (!fitToBox || !text || text->resizeTextForBestFit) return;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = text->fontSize;
    // Takes 40% rounded up in integers: size 24 gives 52 / 5 = 10. The lower bound of 1 matters
    // for a font size of 0.
    text->resizeTextMinSize = std::max(1, (text->fontSize * 2 + 4) / 5);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
}

void LocalisedLabel::Refresh() {
    if (!fitted_) fit();
    if (auto* text = GetComponent<Text>()) text->text(Localisation::instance().text(wordId));
}

void LocalisedLabel::OnEnable() {
    // Held by handle: the listener must not outlive this component.
    Ref<LocalisedLabel> self(this);
    if (!listener_)
        listener_ = Localisation::instance().addListener([self] {
            if (LocalisedLabel* me = self.get(); me && me->isActiveAndEnabled()) me->Refresh();
        });
    Refresh();
}

void LocalisedLabel::OnDisable() {
    if (listener_) Localisation::instance().removeListener(listener_);
    // Zero lets the next OnEnable register again and keeps the destructor from removing a second
    // time.
    listener_ = 0;
}

} // namespace gs
