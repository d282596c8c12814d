#pragma once
// Named layers (up to 32). Layer 0 is "Default"; content defines the game's own.
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer's number, or -1 for a name that is not defined.
    static int nameToLayer(const std::string& name);
    // The layer's name, or "" for an undefined number.
    static std::string layerToName(int layer);
    static void define(int layer, const std::string& name);
    static unsigned mask(const std::string& name);
    static constexpr unsigned kAll = 0xffffffffu;
};

// Names a layer when the program starts: `static LayerRegistration bike{8, "Bike"};`.
struct LayerRegistration {
    LayerRegistration(int layer, const std::string& name) { Layers::define(layer, name); }
};

} // namespace engine
