#pragma once
// What a track looks like, apart from what it is: the collider builders note each piece here
// and dress() draws them. Touching flat pieces at one height become one continuous strip (a
// top surface with a rounded front lip, a front face and a darker body down to the base);
// ramps and kickers get a deck and a side skirt of wood or steel. All strips of a course
// share a few meshes, one per material, so the ground costs a handful of draws.
#include "engine/core/engine.h"

#include <glm/glm.hpp>

#include <vector>

namespace track {

struct Style;

struct Looks {
    struct Flat {
        float x0, x1, top, base;
    };
    struct Slope {
        glm::vec2 a, b;
        float base;
    };
    std::vector<Flat> flats;
    std::vector<Slope> slopes;

    // Flats merged into runs: touching (or overlapping) pieces whose tops agree.
    std::vector<std::vector<Flat>> runs() const;
};

// Builds the looks under `parent` (which stands at the origin); draws nothing for empty looks.
void dress(engine::Transform& parent, const Style& style, const Looks& looks);

} // namespace track
