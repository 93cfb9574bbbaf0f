#pragma once
// Level kits as generators: a city street at night, an industrial yard and the outskirts. Each
// kit is one model: a mesh per material (so a view costs a handful of draw calls), box colliders
// for the ground and every solid thing (walkable ground for the navigation mesh), and the
// lights (street lamps, floodlights). A description sets the kit, its size and its seed.

#include <functional>
#include <string>

#include "platform/art/ArtLibrary.h"

namespace gs::art {

class KitBuilder {
public:
    static void registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>& add);
};

} // namespace gs::art
