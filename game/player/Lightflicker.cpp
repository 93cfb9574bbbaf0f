#include "game/player/Lightflicker.h"

GS_REGISTER_COMPONENT(Lightflicker)

void Lightflicker::Reflect(gs::TypeBuilder<Lightflicker>&) {}
float Lightflicker::intensityAt(float) const { return minFlickerIntensity; }
void Lightflicker::Start() {}
void Lightflicker::Update() {}
