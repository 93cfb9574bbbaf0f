/*
 * Turns layer names into bit masks through one table of 32 names, and reads masks from JSON. The
 * lookups, SetLayerName and the JSON loader share that table, so a rename affects later lookups
 * but not masks already built.
 */
#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>

#include "platform/core/Codec.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
// Built on the first call, so it is ready even for static initialisers in other files. Slots 3 and
// 6 to 31 start empty.
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, which is 3 in the initial table.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names()[std::size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[std::size_t(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    names()[std::size_t(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    int mask = 0;
    for (const auto& n : layerNames) {
        int l = NameToLayer(n);
        if (l < 0) {
            Log::warning("physics", "LayerMask: no layer named '" + n + "'");
            continue;
        }
        // Shifting an unsigned 1 lets layer 31 set the top bit. "Water" and "UI" give 16 | 32 =
        // 48.
        mask |= int(1u << unsigned(l));
    }
    return LayerMask(mask);
}

} // namespace gs

bool gs::Codec<gs::LayerMask>::load(LayerMask& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (j.is_number_integer()) {
        // 32 layers: any bit pattern, written signed (-1 for all) or unsigned (4294967295).
        long long v = 0;
        if (!codec::jsonInt(j, INT32_MIN, UINT32_MAX, v)) return err = "layer mask out of 32 bits: " + j.dump(), false;
        // Both -1 and 4294967295 end up as the same 32 set bits.
        out.value = int(std::uint32_t(v));
        return true;
    }
    if (!j.is_array()) return err = "expected a layer mask: a number or a list of layers", false;
    int mask = 0;
    for (const auto& e : j) {
        int layer = -1;
        long long n = -1;
        if (e.is_number_integer())
            layer = codec::jsonInt(e, 0, 31, n) ? int(n) : -1;
        else if (e.is_string())
            layer = LayerMask::NameToLayer(e.get<std::string>());
        // Unlike GetMask, one unknown layer fails the whole load and leaves out untouched. Names
        // and numbers may mix: ["Default", 4] gives 1 | 16 = 17.
        if (layer < 0 || layer > 31) return err = "unknown layer " + e.dump(), false;
        mask |= int(1u << unsigned(layer));
    }
    out.value = mask;
    return true;
}
