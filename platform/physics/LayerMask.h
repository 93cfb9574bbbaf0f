#pragma once
// Layers 0..31 of game objects, their names, and the bit masks that ray casts, overlap tests and
// the collision matrix take. The first names are the ones level designers know from the big
// engines: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"

namespace gs {

struct LayerMask {
    int value = -1; // every layer

    LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // Mask of the named layers; unknown names are skipped with a log line.
    static LayerMask GetMask(const std::vector<std::string>& layerNames);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Names layers 6..31 for a project (content may name its own layers).
    static void SetLayerName(int layer, std::string name);
};

} // namespace gs

// In scene data a mask is a number, or a list of layer names and numbers: ["Default", "Zombie"].
template <>
struct gs::Codec<gs::LayerMask> {
    static constexpr ValueKind kind = ValueKind::Int;
    static std::string typeName() { return "LayerMask"; }
    static Value get(const LayerMask& m) { return m.value; }
    static bool set(LayerMask& out, const Value& v, std::string& err) {
        if (v.toInt(out.value)) return true;
        err = "expected a layer mask (int)";
        return false;
    }
    static bool load(LayerMask& out, const nlohmann::json& j, const LoadContext&, std::string& err);
    static bool parse(std::string_view t, Value& out, std::string& err) { return Codec<int>::parse(t, out, err); }
};
