/*
 * Registers a component that adds no fields or behaviour.
 */
#include "game/player/TutorialHandler.h"

GS_REGISTER_COMPONENT(TutorialHandler)

void TutorialHandler::Reflect(gs::TypeBuilder<TutorialHandler>&) {}
