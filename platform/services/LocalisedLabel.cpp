/*
 * Keeps the Text beside the component showing one word in the current language. Enabling registers
 * a listener with Localisation and refreshes at once, which catches up on a language change made
 * while disabled; later applyCurrentLanguage() calls refresh again until OnDisable or the
 * destructor removes the listener. The font fit and the scene's alignment are each taken once,
 * during the first refresh that reaches them.
 */
#include "platform/services/LocalisedLabel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

namespace gs {

GS_REGISTER_COMPONENT(LocalisedLabel)

void LocalisedLabel::Reflect(TypeBuilder<LocalisedLabel>& t) {
    t.field("wordId", &LocalisedLabel::wordId)
        .field("fitToBox", &LocalisedLabel::fitToBox)
        .method("Refresh", &LocalisedLabel::Refresh);
}

LocalisedLabel::~LocalisedLabel() {
    if (listener_) Localisation::instance().removeListener(listener_);
}

void LocalisedLabel::fit() {
    fitted_ = true;
    Text* text = GetComponent<Text>();
    if (!fitToBox || !text || text->resizeTextForBestFit) return;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = text->fontSize;
    // Two fifths of the font size, rounded up: 24 gives 52 / 5 = 10. The max turns the 0 that a
    // font size of 0 would give into 1.
    text->resizeTextMinSize = std::max(1, (text->fontSize * 2 + 4) / 5);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
}

namespace {

bool rightToLeft(int language) {
    const auto& all = Localisation::languages();
    return language >= 0 && std::size_t(language) < all.size() && std::string_view(all[std::size_t(language)].code) == "ar";
}

// Left becomes right and right left; the vertical part stays.
TextAnchor mirrored(TextAnchor a) {
    // Anchors count as row * 3 + column, so 3 becomes 5, 5 becomes 3 and 4 stays.
    const int i = int(a), column = i % 3;
    return column == 1 ? a : TextAnchor(i - column + (2 - column));
}

} // namespace

void LocalisedLabel::Refresh() {
    if (!fitted_) fit();
    auto* text = GetComponent<Text>();
    if (!text) return;
    // Mirroring has to start from the scene's value; mirroring the current one would flip the
    // label back on a second right-to-left refresh.
    if (!alignmentKept_) {
        alignmentKept_ = true;
        sceneAlignment_ = int(text->alignment);
    }
    Localisation& loc = Localisation::instance();
    const TextAnchor own = TextAnchor(sceneAlignment_);
    text->alignment = rightToLeft(loc.currentLanguage()) ? mirrored(own) : own;
    text->text(loc.text(wordId));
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
    listener_ = 0;
}

} // namespace gs
