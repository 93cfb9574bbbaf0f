/*
 * Rewrites page labels when the language changes. Awake puts a page in one shared list and
 * OnDestroy takes it out; OnEnable makes it the current instance and refreshes it.
 * RefreshEverywhere goes through that list, so pages other than the instance are rewritten too.
 */
#include "shell/TextLocalisation.h"

#include <algorithm>

#include "platform/services/LocalisedLabel.h"
#include "platform/ui/Text.h"

GS_REGISTER_COMPONENT(TextLocalisation)

namespace {
// Every page alive, in the order they woke: a choice re-reads them all, not only the latest.
std::vector<gs::Ref<TextLocalisation>>& pages() {
    static std::vector<gs::Ref<TextLocalisation>> all;
    return all;
}
} // namespace

void TextLocalisation::Reflect(gs::TypeBuilder<TextLocalisation>& t) {
    t.field("allPageTexts", &TextLocalisation::allPageTexts)
        .field("mystring", &TextLocalisation::mystring)
        .method("RefreshLanguageForAllTexts", &TextLocalisation::RefreshLanguageForAllTexts);
}

void TextLocalisation::Awake() {
    instance = this;
    auto& all = pages();
    all.erase(std::remove_if(all.begin(), all.end(), [](const gs::Ref<TextLocalisation>& p) { return !p; }), all.end());
    all.push_back(this);
}

void TextLocalisation::OnEnable() {
    instance = this;
    RefreshLanguageForAllTexts();
}

void TextLocalisation::OnDestroy() {
    auto& all = pages();
    all.erase(
        std::remove_if(all.begin(), all.end(), [this](const gs::Ref<TextLocalisation>& p) { return !p || p.get() == this; }),
        all.end());
    // With pages A, B and C woken in that order, destroying C while it is the instance hands the
    // role to B, even if A was enabled later.
    if (instance.get() == this) instance = all.empty() ? nullptr : all.back().get();
}

void TextLocalisation::RefreshLanguageForAllTexts() {
    mystring.clear();
    auto refresh = [&](gs::GameObject* object) {
        if (!object) return;
        auto* label = object->GetComponent<gs::LocalisedLabel>();
        if (!label) return;
        // Recorded before the Text check, so an identifier is listed even where no label is
        // rewritten.
        mystring.push_back(label->wordId);
        if (object->GetComponent<gs::Text>()) label->Refresh();
    };
    if (!allPageTexts.empty()) {
        for (auto& object : allPageTexts) refresh(object.get());
        return;
    }
    for (auto* label : gameObject()->GetComponentsInChildren<gs::LocalisedLabel>(true)) refresh(label->gameObject());
}

void TextLocalisation::RefreshEverywhere() {
    // A refresh may wake or destroy pages: walk a copy.
    const auto all = pages();
    // An earlier refresh may have destroyed a page in the copy; its reference then reads null.
    for (const auto& page : all)
        if (TextLocalisation* p = page.get()) p->RefreshLanguageForAllTexts();
}
