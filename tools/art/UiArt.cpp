/*
 * Declines every kind and name, and reports no sprite names.
 */
#include "tools/art/UiArt.h"

namespace gs::art {

bool UiArt::generate(std::string_view, std::string_view) { return false; }
std::vector<std::string> UiArt::spriteNames() { return {}; }

} // namespace gs::art
