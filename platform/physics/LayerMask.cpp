#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include <array>

#include "platform/core/Log.h"

namespace gs {

namespace {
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
        mask |= int(1u << unsigned(l));
    }
    return LayerMask(mask);
}

} // namespace gs

bool gs::Codec<gs::LayerMask>::load(LayerMask& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (j.is_number_integer()) {
        out.value = int(j.get<long long>());
        return true;
    }
    if (!j.is_array()) return err = "expected a layer mask: a number or a list of layers", false;
    int mask = 0;
    for (const auto& e : j) {
        int layer = -1;
        if (e.is_number_integer()) layer = e.get<int>();
        else if (e.is_string()) layer = LayerMask::NameToLayer(e.get<std::string>());
        if (layer < 0 || layer > 31) return err = "unknown layer " + e.dump(), false;
        mask |= int(1u << unsigned(layer));
    }
    out.value = mask;
    return true;
}
