/*
 * Pointer clicks and calls by name meet in Press, which runs the bound calls while the button is
 * interactable and reports whether it did.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace gs {

GS_REGISTER_COMPONENT(Button)

void Button::Reflect(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick).method("Press", &Button::Press); }

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke("button " + gameObject()->path());
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

} // namespace gs
