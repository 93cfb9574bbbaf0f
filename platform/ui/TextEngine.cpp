#include "platform/ui/TextEngine.h"

#include <memory>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"

namespace gs {
namespace {
struct Engine {
    FontLibrary fonts;
    // Every language's menus fill about 250 rows of glyphs; a page twice that is one draw for
    // most screens and half the GPU memory of a square one.
    GlyphAtlas atlas{1024, 512};
    // Built from the two members above, so it must stay declared after them.
    TextShaper shaper{fonts, atlas};
    unsigned generation = 1;
};
Engine& engine() {
    static Engine* e = new Engine; // kept to the end: texts may lay out during shutdown
    return *e;
}
} // namespace

FontLibrary& TextEngine::fonts() { return engine().fonts; }
GlyphAtlas& TextEngine::atlas() { return engine().atlas; }
TextShaper& TextEngine::shaper() { return engine().shaper; }
void TextEngine::setLanguage(std::string_view l) {
    engine().fonts.setLanguage(l);
    // Text layouts keep this number in their cache key, so the new value invalidates them.
    ++engine().generation;
}
unsigned TextEngine::generation() { return engine().generation; }

} // namespace gs
