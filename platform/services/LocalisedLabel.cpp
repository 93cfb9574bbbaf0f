#include "platform/services/LocalisedLabel.h"

#include "platform/core/GameObject.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

namespace gs {

GS_REGISTER_COMPONENT(LocalisedLabel)

void LocalisedLabel::Reflect(TypeBuilder<LocalisedLabel>& t) {
    t.field("wordId", &LocalisedLabel::wordId).method("Refresh", &LocalisedLabel::Refresh);
}

LocalisedLabel::~LocalisedLabel() {
    if (listener_) Localisation::instance().removeListener(listener_);
}

void LocalisedLabel::Refresh() {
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
    listener_ = 0;
}

} // namespace gs
