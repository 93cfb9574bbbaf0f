#include "game/player/ColorChange.h"

GS_REGISTER_COMPONENT(ColorChange)

void ColorChange::Reflect(gs::TypeBuilder<ColorChange>&) {}
void ColorChange::OnMouseUpAsButton() {}
