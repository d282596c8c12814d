/*
 * Keeps one fixed table of 32 layer names, built on first use so that layers can be registered
 * during static initialisation, and answers lookups from it.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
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

int Layers::nameToLayer(const std::string& name) {
    const auto& n = names();
    // Unnamed slots are skipped, or "" would match slot 3. With duplicate names the lowest number
    // wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return names()[layer];
}

void Layers::define(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) names()[layer] = name;
}

unsigned Layers::mask(const std::string& name) {
    const int l = nameToLayer(name);
    // "Water" is layer 4, giving 16; an undefined name gives 0, which selects no layer.
    return l < 0 ? 0u : (1u << l);
}

} // namespace engine
