#pragma once
// Light baked into a level kit when it is built. A kit is one mesh per material spanning the
// whole level: every lamp in view reached every pixel of it, and the lamps were most of the
// frame on a software rasteriser. The kit is cut into cells (each drawn, and lit by moving
// lights, only where it is), every cell is cut again into small pieces, and the lamps' diffuse
// light is stored in the corners (Mesh::bakedLight). The renderer then lights those meshes by
// the kit's lamps through their vertices and leaves the lamps out of their per-pixel lights.

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/art/ModelAsset.h"

namespace gs {
class Mesh;
}

namespace gs::art {

class LightBaker {
public:
    // The diffuse light of the lamps (point and spot parts, positioned in the kit) at a point
    // with that normal: the renderer's per-pixel point and spot light.
    static glm::vec3 lampLight(const std::vector<const PartNode*>& lamps, const glm::vec3& p, const glm::vec3& normal);

    // The mesh's triangles cut along the planes x = k size and z = k size, one mesh per cell
    // (keyed by column and row). With lamps, each cell is cut again along x, y and z every
    // `bakeSize` (which must divide `size`) and carries the lamps' light, baked from `bakedFrom`
    // (the model the lamps belong to). Empty for a mesh of several submeshes.
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cutIntoCells(const Mesh& mesh, float size,
                                                                             const std::string& name,
                                                                             const std::vector<const PartNode*>& lamps,
                                                                             float bakeSize, const std::string& bakedFrom);
};

} // namespace gs::art
