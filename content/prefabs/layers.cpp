// The game's own layers: the bikes' parts and the riders' bodies, so that a bike ignores its
// own rider and the other bikes.
#include "engine/core/layers.h"

namespace {
const engine::LayerRegistration kBikeLayer{8, "Motorcycle"};
const engine::LayerRegistration kRiderLayer{9, "Ragdoll"};
} // namespace
