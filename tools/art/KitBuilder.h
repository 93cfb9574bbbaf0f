/*
 * Declares a static entry point whose callback accepts a name and an ArtLibrary::Builder.
 */
#pragma once
#include <functional>
#include <string>

#include "tools/art/ArtLibrary.h"

namespace gs::art {

class KitBuilder {
public:
    static void registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>& add);
};

} // namespace gs::art
