// The scenery behind a course, in layers that drift past at different speeds as the camera
// follows the bike: far ridges, hills and a tree line in the country; a sea of clouds with
// islands near and far in the sky; skyline rows with lit windows in the city. A few props
// (signs, barrels, flags, lamp posts) stand well behind the riding lane. Every material's
// pieces share one mesh, so a whole layer is one draw.
#include "content/prefabs/mesh_kit.h"
#include "content/prefabs/track_builder.h"
#include "content/props/themes.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

using namespace engine;

namespace themes {
namespace {

glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A deterministic spread: the same course always looks the same.
struct Dice {
    unsigned s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float((s >> 8) & 0xFFFF) / 65535.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

Material matte(glm::vec4 c) {
    Material m = Material::lit(c);
    m.smoothness = 0.05f;
    return m;
}

Material glowing(glm::vec4 c, glm::vec3 emission) {
    Material m = Material::lit(c);
    m.emission = emission;
    return m;
}

// Places a kit as a scenery layer: scenery casts no shadows.
void layer(kit::MeshKit& k, Transform& s, const char* name, const Material& m) {
    k.place(s, name, m, false);
}

// A layer far behind the lane, beyond the reach of the shadow map around the rider: it takes
// no shadow lookups either, which are most of what its many pixels would cost.
void backdrop(kit::MeshKit& k, Transform& s, const char* name, const Material& m) {
    if (GameObject* go = k.place(s, name, m, false)) go->getComponent<MeshRenderer>()->receiveShadows = false;
}

// Props behind the lane: every `gap` metres, one of a few kinds, at z between 3.5 and 6.
struct PropKits {
    kit::MeshKit poles{true}, boards{true}, barrels{true}, bands{true}, cloth{true}, lamps{true};
};

void sign(PropKits& p, glm::vec3 at) {
    p.poles.add(PrimitiveType::Box, at + glm::vec3(-0.7f, 0.9f, 0), {0.12f, 1.8f, 0.12f});
    p.poles.add(PrimitiveType::Box, at + glm::vec3(0.7f, 0.9f, 0), {0.12f, 1.8f, 0.12f});
    p.boards.add(PrimitiveType::Box, at + glm::vec3(0, 1.7f, -0.08f), {1.9f, 0.8f, 0.06f});
}

void barrels(PropKits& p, glm::vec3 at) {
    for (glm::vec3 d : {glm::vec3(0), glm::vec3(0.75f, 0, 0.3f), glm::vec3(0.35f, 1.0f, 0.15f)}) {
        p.barrels.add(PrimitiveType::Cylinder, at + d + glm::vec3(0, 0.5f, 0), {0.7f, 0.5f, 0.7f});
        for (float dy : {0.22f, 0.78f})
            p.bands.add(PrimitiveType::Cylinder, at + d + glm::vec3(0, dy, 0), {0.73f, 0.04f, 0.73f});
    }
}

void flag(PropKits& p, glm::vec3 at) {
    p.poles.limb(at, at + glm::vec3(0, 4.2f, 0), 0.05f, 0.04f, 6);
    p.cloth.quad(at + glm::vec3(0.05f, 3.3f, 0), at + glm::vec3(1.4f, 3.65f, 0),
                 at + glm::vec3(1.4f, 3.75f, 0), at + glm::vec3(0.05f, 4.1f, 0));
    p.cloth.quad(at + glm::vec3(1.4f, 3.65f, 0.01f), at + glm::vec3(0.05f, 3.3f, 0.01f),
                 at + glm::vec3(0.05f, 4.1f, 0.01f), at + glm::vec3(1.4f, 3.75f, 0.01f));
}

void lampPost(PropKits& p, glm::vec3 at) {
    p.poles.limb(at, at + glm::vec3(0, 5.4f, 0), 0.09f, 0.06f, 8);
    p.poles.limb(at + glm::vec3(0, 5.3f, 0), at + glm::vec3(0, 5.5f, -0.7f), 0.05f, 0.05f, 6);
    p.lamps.add(PrimitiveType::Sphere, at + glm::vec3(0, 5.35f, -0.75f), {0.45f, 0.3f, 0.45f});
}

void placeProps(PropKits& p, Transform& s, float x0, float x1, Dice& d, const std::string& theme) {
    int i = 0;
    for (float x = x0 + 12.0f; x < x1; x += d.range(16.0f, 26.0f), ++i) {
        const glm::vec3 at{x, 0.0f, d.range(3.6f, 5.5f)};
        if (theme == "city") {
            if (i % 2 == 0)
                lampPost(p, {x, -0.2f, 3.3f});
            else if (i % 4 == 1)
                barrels(p, at);
            else
                sign(p, at);
        } else if (theme == "sky") {
            break; // the decks are narrow: the sky's flags stand on its islands
        } else {
            if (i % 3 == 0)
                sign(p, at);
            else if (i % 3 == 1)
                barrels(p, at);
            else
                flag(p, at);
        }
    }
    const bool city = theme == "city";
    layer(p.poles, s, "PropPoles", matte(city ? rgb(0.2f, 0.22f, 0.25f) : rgb(0.5f, 0.36f, 0.22f)));
    layer(p.boards, s, "PropSigns",
          kit::patterned(rgb(0.95f, 0.8f, 0.1f), Pattern::Stripes, rgb(0.1f, 0.1f, 0.1f), 1.6f));
    layer(p.barrels, s, "PropBarrels",
          kit::patterned(city ? rgb(0.2f, 0.4f, 0.75f) : rgb(0.75f, 0.2f, 0.12f), Pattern::Noise,
                         rgb(0.3f, 0.2f, 0.15f), 3.0f));
    layer(p.bands, s, "PropBands", Material::lit(rgb(0.7f, 0.72f, 0.75f)));
    layer(p.cloth, s, "PropFlags", matte(theme == "sky" ? rgb(0.95f, 0.55f, 0.1f) : rgb(0.9f, 0.15f, 0.15f)));
    layer(p.lamps, s, "PropLamps", glowing(rgb(1.0f, 0.95f, 0.7f), {1.0f, 0.9f, 0.6f}));
}

void countryside(Transform& s, float x0, float x1, Dice& d) {
    kit::MeshKit ridges{true}, hills{true}, farTrees{true}, trunks{true}, crowns{true}, fence{true},
        field{true};
    // Far ridges, hazy; rolling hills; a dark tree line between them and the field.
    for (float x = x0 - 80.0f; x < x1 + 80.0f; x += d.range(45.0f, 70.0f))
        ridges.add(PrimitiveType::Sphere, {x, -6.0f, d.range(120.0f, 150.0f)},
                   {d.range(90.0f, 130.0f), d.range(40.0f, 60.0f), 40.0f});
    for (float x = x0 - 40.0f; x < x1 + 40.0f; x += d.range(28.0f, 40.0f))
        hills.add(PrimitiveType::Sphere, {x, -4.0f, d.range(45.0f, 65.0f)},
                  {d.range(40.0f, 60.0f), d.range(14.0f, 22.0f), 30.0f});
    for (float x = x0 - 40.0f; x < x1 + 40.0f; x += d.range(3.0f, 5.0f))
        farTrees.add(PrimitiveType::Sphere, {x, d.range(0.5f, 1.6f), d.range(30.0f, 36.0f)},
                     {d.range(4.0f, 6.5f), d.range(4.0f, 7.0f), 4.0f});
    // Nearer trees, each a trunk and a crown of two lumps.
    for (float x = x0; x < x1 + 20.0f; x += d.range(9.0f, 16.0f)) {
        const float z = d.range(9.0f, 22.0f), h = d.range(2.5f, 4.5f), r = d.range(2.4f, 3.4f);
        trunks.add(PrimitiveType::Cylinder, {x, h * 0.5f - 0.5f, z}, {0.35f, h * 0.5f, 0.35f});
        crowns.add(PrimitiveType::Sphere, {x, h + 0.6f, z}, glm::vec3(r));
        crowns.add(PrimitiveType::Sphere, {x + r * 0.3f, h + 0.6f + r * 0.3f, z - 0.2f}, glm::vec3(r * 0.7f));
    }
    // A post-and-rail fence behind the track.
    for (float x = x0; x < x1; x += 4.0f)
        fence.add(PrimitiveType::Box, {x, 0.5f, 3.2f}, {0.15f, 1.0f, 0.15f});
    for (float y : {0.45f, 0.85f})
        fence.add(PrimitiveType::Box, {(x0 + x1) * 0.5f, y, 3.2f}, {x1 - x0, 0.1f, 0.06f});
    field.add(PrimitiveType::Box, {(x0 + x1) * 0.5f, -1.6f, 40.0f}, {x1 - x0 + 400.0f, 0.2f, 80.0f});
    backdrop(ridges, s, "Ridges", matte(rgb(0.46f, 0.58f, 0.66f)));
    backdrop(hills, s, "Hills",
             kit::patterned(rgb(0.38f, 0.6f, 0.28f), Pattern::Noise, rgb(0.34f, 0.54f, 0.24f), 0.2f));
    backdrop(farTrees, s, "TreeLine", matte(rgb(0.2f, 0.4f, 0.2f)));
    layer(trunks, s, "Trunks", matte(rgb(0.42f, 0.28f, 0.16f)));
    layer(crowns, s, "Crowns",
          kit::patterned(rgb(0.2f, 0.5f, 0.2f), Pattern::Noise, rgb(0.14f, 0.4f, 0.14f), 1.2f));
    layer(fence, s, "Fence", matte(rgb(0.58f, 0.41f, 0.22f)));
    layer(field, s, "Field",
          kit::patterned(rgb(0.40f, 0.60f, 0.28f), Pattern::Noise, rgb(0.36f, 0.55f, 0.24f), 0.4f));
}

void cloudsea(Transform& s, float x0, float x1, Dice& d) {
    kit::MeshKit sea{true}, puffs{true}, grass{true}, rock{true}, farIslands{true}, pillars{true};
    PropKits islandFlags;
    // The sea of clouds far below the platforms, in rows going back.
    for (float x = x0 - 80.0f; x < x1 + 80.0f; x += d.range(10.0f, 16.0f))
        for (int row = 0; row < 4; ++row)
            sea.add(PrimitiveType::Sphere,
                    {x + d.range(-4, 4), d.range(-26.0f, -20.0f) - 4.0f * float(row),
                     10.0f + row * 30.0f + d.range(-6, 6)},
                    {d.range(14.0f, 22.0f), d.range(4.0f, 7.0f), d.range(10.0f, 16.0f)});
    // Puffs level with the course.
    for (float x = x0; x < x1 + 40.0f; x += d.range(30.0f, 50.0f)) {
        const glm::vec3 at{x, d.range(2.0f, 9.0f), d.range(25.0f, 45.0f)};
        puffs.add(PrimitiveType::Sphere, at, {d.range(6.0f, 10.0f), d.range(2.0f, 3.5f), 5.0f});
        puffs.add(PrimitiveType::Sphere, at + glm::vec3(2.5f, 1.0f, 0.5f), {5.0f, 2.6f, 4.0f});
    }
    // Islands: near ones with grass, rock and a tree or two; far ones as hazy shapes.
    for (float x = x0 + 20.0f; x < x1 + 60.0f; x += d.range(60.0f, 90.0f)) {
        const glm::vec3 at{x, d.range(-4.0f, 6.0f), d.range(60.0f, 90.0f)};
        const float w = d.range(10.0f, 16.0f);
        grass.add(PrimitiveType::Cylinder, at, {w, 1.2f, w * 0.7f});
        rock.add(PrimitiveType::Sphere, at - glm::vec3(0, 3.0f, 0), {w * 1.8f, 6.0f, w * 1.3f});
        rock.add(PrimitiveType::Sphere, at - glm::vec3(0, 6.5f, 0), {w * 0.8f, 6.0f, w * 0.6f});
        grass.add(PrimitiveType::Sphere, at + glm::vec3(w * 0.2f, 2.2f, 0), glm::vec3(2.6f));
        flag(islandFlags, at + glm::vec3(-w * 0.25f, 1.2f, 0));
    }
    for (float x = x0 - 60.0f; x < x1 + 120.0f; x += d.range(70.0f, 110.0f))
        farIslands.add(PrimitiveType::Sphere, {x, d.range(-2.0f, 12.0f), d.range(160.0f, 200.0f)},
                       {d.range(24.0f, 40.0f), d.range(8.0f, 12.0f), 20.0f});
    // Thin pillars under the course so the platforms read as built, not floating boxes.
    for (float x = x0; x < x1; x += 18.0f)
        pillars.add(PrimitiveType::Cylinder, {x, -12.0f, 1.2f}, {0.6f, 9.0f, 0.6f});
    layer(sea, s, "CloudSea", matte(rgb(0.97f, 0.97f, 1.0f)));
    backdrop(puffs, s, "Puffs", matte(rgb(1.0f, 1.0f, 1.0f)));
    backdrop(grass, s, "IslandGrass",
             kit::patterned(rgb(0.38f, 0.62f, 0.30f), Pattern::Noise, rgb(0.3f, 0.52f, 0.24f), 0.5f));
    backdrop(rock, s, "IslandRock",
             kit::patterned(rgb(0.50f, 0.44f, 0.40f), Pattern::Noise, rgb(0.4f, 0.35f, 0.32f), 0.4f));
    backdrop(farIslands, s, "FarIslands", matte(rgb(0.7f, 0.76f, 0.86f)));
    backdrop(islandFlags.poles, s, "FlagPoles", matte(rgb(0.5f, 0.36f, 0.22f)));
    backdrop(islandFlags.cloth, s, "Flags", matte(rgb(0.95f, 0.55f, 0.1f)));
    layer(pillars, s, "Pillars",
          kit::patterned(rgb(0.66f, 0.68f, 0.74f), Pattern::Noise, rgb(0.56f, 0.58f, 0.64f), 1.0f));
}

// A row of buildings with windows; `lit` is the share of windows that glow.
void buildingRow(kit::MeshKit& walls, kit::MeshKit& windows, kit::MeshKit& dark, float x0, float x1,
                 float zMin, float zMax, float hMin, float hMax, float lit, Dice& d) {
    for (float x = x0; x < x1;) {
        const float w = d.range(9.0f, 16.0f), h = d.range(hMin, hMax), z = d.range(zMin, zMax), depth = 10.0f;
        walls.add(PrimitiveType::Box, {x + w * 0.5f, h * 0.5f - 0.5f, z}, {w, h, depth});
        const float face = z - depth * 0.5f - 0.02f;
        for (float wy = 1.5f; wy < h - 1.5f; wy += 2.2f)
            for (float wx = x + 1.0f; wx < x + w - 1.2f; wx += 1.8f) {
                kit::MeshKit& k = d.next() < lit ? windows : dark;
                k.quad({wx + 1.0f, wy, face}, {wx, wy, face}, {wx, wy + 1.2f, face},
                       {wx + 1.0f, wy + 1.2f, face});
            }
        x += w + d.range(1.0f, 4.0f);
    }
}

void skyline(Transform& s, float x0, float x1, Dice& d) {
    kit::MeshKit far{true}, mid{true}, near{true}, lit{true}, unlit{true}, ground{true}, pavement{true},
        kerb{true};
    buildingRow(far, lit, unlit, x0 - 80.0f, x1 + 100.0f, 120.0f, 140.0f, 30.0f, 60.0f, 0.3f, d);
    buildingRow(mid, lit, unlit, x0 - 40.0f, x1 + 60.0f, 70.0f, 90.0f, 14.0f, 30.0f, 0.45f, d);
    buildingRow(near, lit, unlit, x0 - 40.0f, x1 + 60.0f, 28.0f, 34.0f, 5.0f, 11.0f, 0.55f, d);
    ground.add(PrimitiveType::Box, {(x0 + x1) * 0.5f, -0.6f, 70.0f}, {x1 - x0 + 500.0f, 0.2f, 140.0f});
    // Pavement and kerb behind the road.
    pavement.add(PrimitiveType::Box, {(x0 + x1) * 0.5f, -0.45f, 6.0f}, {x1 - x0 + 120.0f, 1.0f, 8.0f});
    kerb.add(PrimitiveType::Box, {(x0 + x1) * 0.5f, -0.2f, 2.15f}, {x1 - x0 + 120.0f, 0.35f, 0.3f});
    backdrop(far, s, "FarSkyline", matte(rgb(0.22f, 0.25f, 0.34f)));
    backdrop(mid, s, "Skyline",
             kit::patterned(rgb(0.44f, 0.47f, 0.55f), Pattern::Noise, rgb(0.38f, 0.4f, 0.48f), 0.3f));
    backdrop(near, s, "Buildings",
             kit::patterned(rgb(0.62f, 0.56f, 0.5f), Pattern::Noise, rgb(0.52f, 0.46f, 0.42f), 0.5f));
    backdrop(lit, s, "LitWindows", glowing(rgb(1.0f, 0.86f, 0.5f), {0.9f, 0.72f, 0.35f}));
    Material glass = Material::lit(rgb(0.14f, 0.18f, 0.26f));
    glass.smoothness = 0.9f;
    backdrop(unlit, s, "Windows", glass);
    layer(ground, s, "Blocks", matte(rgb(0.35f, 0.35f, 0.37f)));
    layer(pavement, s, "Pavement",
          kit::patterned(rgb(0.62f, 0.62f, 0.60f), Pattern::Noise, rgb(0.55f, 0.55f, 0.53f), 2.0f));
    layer(kerb, s, "Kerb", matte(rgb(0.85f, 0.85f, 0.82f)));
}

} // namespace

unsigned seedOf(const std::string& text) {
    unsigned h = 2166136261u;
    for (char c : text)
        h = (h ^ unsigned(char(c))) * 16777619u;
    return h;
}

void dressing(Transform& parent, const std::string& theme, float x0, float x1, unsigned seed) {
    Transform& s = createObject("Scenery", &parent).transform();
    Dice d{seed};
    if (theme == "sky")
        cloudsea(s, x0, x1, d);
    else if (theme == "city")
        skyline(s, x0, x1, d);
    else
        countryside(s, x0, x1, d);
    PropKits props;
    placeProps(props, s, x0 + 40.0f, x1 - 40.0f, d, theme);
}

} // namespace themes
