// The room around the menu's bike stand: a concrete floor with painted bays, panelled walls,
// a tool wall over a workbench, tyre stacks, oil drums, work lights aimed at the stand and a
// wide window onto a practice track outside. Each material's pieces share one mesh.
#include "content/prefabs/mesh_kit.h"
#include "content/scenes/menu_scene.h"

#include <cmath>

using namespace engine;

namespace menuscene {
namespace {

glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

struct RoomKits {
    // Coarse: the room is seen from a few metres at least.
    kit::MeshKit floor{true}, lines{true}, wall{true}, wainscot{true}, frame{true}, board{true}, tools{true},
        handles{true}, wood{true}, red{true}, rubber{true}, hubs{true}, drums{true}, lampBody{true},
        lampGlow{true}, grass{true}, hills{true}, dirt{true}, trunks{true}, crowns{true};
};

void shell(RoomKits& k) {
    k.floor.add(PrimitiveType::Box, {0, -0.05f, 0}, {30, 0.1f, 30});
    // A painted bay around the stand and a walkway to the window.
    for (float s : {-1.0f, 1.0f}) {
        k.lines.add(PrimitiveType::Box, {s * 3.2f, 0.005f, 0}, {0.12f, 0.02f, 6.5f});
        k.lines.add(PrimitiveType::Box, {0, 0.005f, s * 3.2f}, {6.5f, 0.02f, 0.12f});
    }
    for (float z = 4.2f; z < 8.5f; z += 1.0f)
        k.lines.add(PrimitiveType::Box, {0, 0.005f, z}, {1.6f, 0.02f, 0.35f}, {0, 25, 0});
    // Walls, the back one with a wide window: x from -3.9 to 3.9, y from 2.2 to 7.
    k.wall.add(PrimitiveType::Box, {0, 1.1f, 9}, {30, 2.2f, 0.3f});
    k.wall.add(PrimitiveType::Box, {0, 7.5f, 9}, {30, 1.0f, 0.3f});
    for (float s : {-1.0f, 1.0f}) {
        k.wall.add(PrimitiveType::Box, {s * 9.45f, 4.6f, 9}, {11.1f, 4.8f, 0.3f});
        k.wall.add(PrimitiveType::Box, {s * 10, 4, 0}, {0.3f, 8, 30});
        k.frame.add(PrimitiveType::Box, {s * 3.95f, 4.6f, 8.8f}, {0.2f, 5.0f, 0.3f});
    }
    k.wall.add(PrimitiveType::Box, {0, 4, -12}, {30, 8, 0.3f});
    k.frame.add(PrimitiveType::Box, {0, 2.15f, 8.8f}, {8.1f, 0.2f, 0.3f});
    k.frame.add(PrimitiveType::Box, {0, 7.05f, 8.8f}, {8.1f, 0.2f, 0.3f});
    for (float x : {-1.3f, 1.3f})
        k.frame.add(PrimitiveType::Box, {x, 4.6f, 8.85f}, {0.08f, 4.8f, 0.08f});
    // A darker band along the foot of every wall, and an orange stripe above it.
    k.wainscot.add(PrimitiveType::Box, {0, 0.6f, 8.8f}, {30, 1.2f, 0.1f});
    k.wainscot.add(PrimitiveType::Box, {-9.8f, 0.6f, 0}, {0.1f, 1.2f, 30});
    k.wainscot.add(PrimitiveType::Box, {9.8f, 0.6f, 0}, {0.1f, 1.2f, 30});
    k.wainscot.add(PrimitiveType::Box, {0, 0.6f, -11.8f}, {30, 1.2f, 0.1f});
}

void toolWall(RoomKits& k) {
    // A pegboard on the left wall with spanners, hammers and screwdrivers, a bench below.
    const float x = -9.78f;
    for (float z : {-5.0f, 1.0f}) {
        k.board.add(PrimitiveType::Box, {x, 2.6f, z}, {0.06f, 2.0f, 5.0f});
        for (int i = 0; i < 7; ++i) {
            const float zz = z - 2.1f + 0.7f * float(i);
            const float len = 0.35f + 0.05f * float(i % 3);
            if (i % 3 == 0) { // spanner
                k.tools.add(PrimitiveType::Box, {x + 0.08f, 2.9f, zz}, {0.03f, len, 0.06f});
                k.tools.add(PrimitiveType::Cylinder, {x + 0.08f, 2.9f + len * 0.5f, zz}, {0.1f, 0.02f, 0.1f},
                            {0, 0, 90});
            } else if (i % 3 == 1) { // hammer
                k.handles.add(PrimitiveType::Box, {x + 0.08f, 2.85f, zz}, {0.04f, len, 0.05f});
                k.tools.add(PrimitiveType::Box, {x + 0.08f, 2.85f + len * 0.5f, zz}, {0.07f, 0.08f, 0.2f});
            } else { // screwdriver
                k.handles.add(PrimitiveType::Capsule, {x + 0.08f, 2.95f, zz}, {0.05f, 0.08f, 0.05f});
                k.tools.add(PrimitiveType::Box, {x + 0.08f, 2.95f - 0.18f, zz}, {0.015f, 0.22f, 0.015f});
            }
            k.tools.add(PrimitiveType::Box, {x + 0.06f, 2.2f, zz}, {0.06f, 0.03f, 0.3f}); // shelf hook row
        }
        // The bench: a wooden top on steel legs, a drawer unit and a vice.
        k.wood.add(PrimitiveType::Box, {x + 0.55f, 1.0f, z}, {1.0f, 0.08f, 4.6f});
        for (float dz : {-2.1f, 2.1f})
            for (float dx : {0.15f, 0.95f})
                k.tools.add(PrimitiveType::Box, {x + dx, 0.48f, z + dz}, {0.06f, 0.96f, 0.06f});
        k.red.add(PrimitiveType::Box, {x + 0.55f, 0.5f, z + 1.2f}, {0.8f, 0.85f, 1.4f});
        for (int d = 0; d < 3; ++d)
            k.tools.add(PrimitiveType::Box, {x + 0.96f, 0.25f + 0.27f * float(d), z + 1.2f},
                        {0.02f, 0.03f, 0.5f});
        k.tools.add(PrimitiveType::Box, {x + 0.6f, 1.12f, z - 1.6f}, {0.2f, 0.16f, 0.3f});
    }
}

// A stack of tyres with tread blocks and grey hubs.
void tyreStack(RoomKits& k, glm::vec3 at, int count) {
    for (int t = 0; t < count; ++t) {
        const glm::vec3 c = at + glm::vec3(0.03f * float(t % 2), 0.2f + 0.4f * float(t), 0.0f);
        k.rubber.add(PrimitiveType::Cylinder, c, {1.3f, 0.19f, 1.3f});
        for (int i = 0; i < 16; ++i) {
            const float a = 6.2831853f * float(i) / 16.0f;
            k.rubber.add(PrimitiveType::Box, c + glm::vec3(std::cos(a) * 0.64f, 0, std::sin(a) * 0.64f),
                         {0.08f, 0.34f, 0.16f}, {0, -glm::degrees(a), 0});
        }
        k.hubs.add(PrimitiveType::Cylinder, c, {0.7f, 0.2f, 0.7f});
    }
}

void storage(RoomKits& k) {
    tyreStack(k, {8.8f, 0, -4.0f}, 4);
    tyreStack(k, {8.8f, 0, -2.4f}, 3);
    tyreStack(k, {7.2f, 0, 7.6f}, 5);
    tyreStack(k, {-7.4f, 0, 7.6f}, 2);
    // Oil drums by the window, banded.
    for (glm::vec3 at :
         {glm::vec3(-5.6f, 0.7f, 7.9f), glm::vec3(-6.5f, 0.7f, 7.4f), glm::vec3(5.5f, 0.7f, 7.8f)}) {
        k.drums.add(PrimitiveType::Cylinder, at, {0.9f, 0.7f, 0.9f});
        for (float dy : {-0.35f, 0.35f})
            k.tools.add(PrimitiveType::Cylinder, at + glm::vec3(0, dy, 0), {0.93f, 0.03f, 0.93f});
    }
    // A shelf of boxes on the right wall.
    for (int s = 0; s < 3; ++s) {
        k.wood.add(PrimitiveType::Box, {9.5f, 1.2f + 1.1f * float(s), 3.5f}, {0.6f, 0.06f, 4.0f});
        for (int b = 0; b < 4; ++b)
            k.red.add(PrimitiveType::Box,
                      {9.5f, 1.45f + 1.1f * float(s), 2.0f + float(b) * 0.9f + 0.1f * float(s)},
                      {0.45f, 0.45f, 0.6f});
    }
}

void workLights(RoomKits& k) {
    // Two work lights hung over the stand on cables, aimed at the bike, and lamps along the
    // ceiling.
    for (float sx : {-1.0f, 1.0f}) {
        const glm::vec3 head{sx * 2.2f, 5.0f, 0.6f};
        k.lampBody.limb(head, {head.x, 8.0f, head.z}, 0.015f, 0.015f, 4);
        const glm::vec3 aim = glm::normalize(glm::vec3(0, 0.8f, 0) - head);
        k.lampBody.limb(head, head + aim * 0.3f, 0.16f, 0.22f, 10);
        k.lampGlow.add(PrimitiveType::Sphere, head + aim * 0.42f, glm::vec3(0.36f, 0.36f, 0.36f));
    }
    for (int i = 0; i < 3; ++i) {
        k.lampGlow.add(PrimitiveType::Box, {-4.0f + 4.0f * float(i), 7.8f, 0}, {2.4f, 0.1f, 0.5f});
        k.lampBody.add(PrimitiveType::Box, {-4.0f + 4.0f * float(i), 7.88f, 0}, {2.6f, 0.08f, 0.7f});
    }
}

void outside(RoomKits& k) {
    // What the window shows: a field, a dirt track with a kicker, trees and far hills.
    k.grass.add(PrimitiveType::Box, {0, -0.06f, 60}, {200, 0.1f, 101});
    k.dirt.add(PrimitiveType::Box, {0, 0.0f, 22}, {120, 0.08f, 4});
    k.wood.add(PrimitiveType::Ramp, {4.0f, 0.6f, 22}, {4, 1.2f, 3.0f}, {0, 90, 0});
    for (float x = -40.0f; x < 40.0f; x += 7.0f) {
        const float z = 34.0f + 6.0f * std::sin(x * 0.7f);
        const float h = 3.0f + std::fmod(std::fabs(x) * 0.37f, 1.5f);
        k.trunks.add(PrimitiveType::Cylinder, {x, h * 0.5f, z}, {0.4f, h * 0.5f, 0.4f});
        k.crowns.add(PrimitiveType::Sphere, {x, h + 0.8f, z},
                     glm::vec3(3.0f + std::fmod(std::fabs(x), 1.0f)));
    }
    for (float x = -90.0f; x < 90.0f; x += 38.0f)
        k.hills.add(PrimitiveType::Sphere, {x, -6.0f, 100.0f}, {70, 34, 30});
}

} // namespace

void buildRoom() {
    RoomKits k;
    shell(k);
    toolWall(k);
    storage(k);
    workLights(k);
    outside(k);
    GameObject& room = createObject("Room");
    Transform& t = room.transform();
    // Flat ground casts on nothing: it stays out of the shadow map, where it filled the most.
    k.floor.place(t, "Floor",
                  kit::patterned(rgb(0.36f, 0.37f, 0.39f), Pattern::Noise, rgb(0.28f, 0.29f, 0.31f), 1.2f),
                  false);
    k.lines.place(t, "BayLines", Material::lit(rgb(0.95f, 0.72f, 0.12f)), false);
    k.wall.place(t, "Walls",
                 kit::patterned(rgb(0.44f, 0.47f, 0.52f), Pattern::Stripes, rgb(0.38f, 0.41f, 0.46f), 2.0f));
    k.wainscot.place(t, "Wainscot", Material::lit(rgb(0.22f, 0.24f, 0.28f)), false);
    k.frame.place(t, "WindowFrame", Material::lit(rgb(0.12f, 0.12f, 0.14f)));
    k.board.place(t, "Pegboard",
                  kit::patterned(rgb(0.72f, 0.58f, 0.40f), Pattern::Noise, rgb(0.62f, 0.5f, 0.34f), 6.0f));
    Material steel = Material::lit(rgb(0.62f, 0.64f, 0.68f));
    steel.smoothness = 0.8f;
    k.tools.place(t, "Tools", steel);
    k.handles.place(t, "Handles", Material::lit(rgb(0.85f, 0.2f, 0.12f)));
    k.wood.place(t, "Wood",
                 kit::patterned(rgb(0.62f, 0.44f, 0.26f), Pattern::Stripes, rgb(0.5f, 0.35f, 0.2f), 4.0f));
    k.red.place(t, "Cabinets", Material::lit(rgb(0.78f, 0.16f, 0.12f)));
    k.rubber.place(t, "Tyres", Material::lit(rgb(0.08f, 0.08f, 0.09f)));
    k.hubs.place(t, "Hubs", Material::lit(rgb(0.5f, 0.52f, 0.55f)));
    k.drums.place(t, "Drums",
                  kit::patterned(rgb(0.14f, 0.36f, 0.7f), Pattern::Noise, rgb(0.1f, 0.28f, 0.56f), 3.0f));
    k.lampBody.place(t, "LampBodies", Material::lit(rgb(0.16f, 0.16f, 0.18f)));
    Material glow = Material::lit(rgb(1.0f, 0.96f, 0.84f));
    glow.emission = {0.9f, 0.85f, 0.7f};
    k.lampGlow.place(t, "LampGlow", glow, false);
    k.grass.place(t, "Field",
                  kit::patterned(rgb(0.38f, 0.6f, 0.28f), Pattern::Noise, rgb(0.32f, 0.52f, 0.22f), 0.5f),
                  false);
    k.dirt.place(t, "Track",
                 kit::patterned(rgb(0.5f, 0.37f, 0.24f), Pattern::Noise, rgb(0.44f, 0.32f, 0.2f), 1.0f),
                 false);
    k.trunks.place(t, "Trunks", Material::lit(rgb(0.42f, 0.28f, 0.16f)));
    k.crowns.place(t, "Crowns",
                   kit::patterned(rgb(0.2f, 0.48f, 0.2f), Pattern::Noise, rgb(0.16f, 0.4f, 0.16f), 1.0f));
    k.hills.place(t, "Hills", Material::lit(rgb(0.42f, 0.56f, 0.6f)), false);
}

} // namespace menuscene
