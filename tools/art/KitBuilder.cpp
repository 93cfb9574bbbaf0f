/*
 * Ignores the callback it is given, so nothing gets registered here.
 */
#include "tools/art/KitBuilder.h"

namespace gs::art {

void KitBuilder::registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>&) {}

} // namespace gs::art
