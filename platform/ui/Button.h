#pragma once
// A button: a click (finger down and up on it) runs onClick's bound calls and listeners. The
// console's "click" runs the same path.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace gs {

class Button : public Selectable {
    GS_COMPONENT(Button, Selectable)
public:
    UiEvent onClick;

    // Runs onClick when the button is active and interactable; false otherwise.
    bool Press();

    int pointerEvents() const override { return Down | Up | Click; }
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace gs
