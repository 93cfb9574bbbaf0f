/*
 * Leaves the callback uncalled, so no names are added here.
 */
#include "tools/art/PropBuilder.h"

namespace gs::art {

void PropBuilder::registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>&) {}

} // namespace gs::art
