/*
 * Registers the component and exposes both numbers by name for scene data to fill.
 */
#include "shell/LangButtonCount.h"

GS_REGISTER_COMPONENT(LangButtonCount)

void LangButtonCount::Reflect(gs::TypeBuilder<LangButtonCount>& t) {
    t.field("languageButtonCount", &LangButtonCount::languageButtonCount)
        .field("languageNumber", &LangButtonCount::languageNumber);
}
