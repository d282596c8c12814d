#include "content/prefabs/track_looks.h"

#include "content/prefabs/mesh_kit.h"
#include "content/prefabs/track_builder.h"
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace track {
namespace {

constexpr float kFront = -kTrackWidth * 0.5f; // the face the side camera sees
constexpr float kBack = kTrackWidth * 0.5f;
constexpr float kLip = 0.22f; // radius of the rounded front edge
constexpr int kLipSteps = 4;

glm::vec4 shade(glm::vec4 c, float f) {
    return {glm::vec3(c) * f, c.a};
}

// How a surface is laid out across the track: bands at the front and back edges drawn in the
// edge material, marks on the top drawn in the detail material.
struct SurfacePlan {
    float frontBand, backBand;
    Material top, edge, detail, body;
};

SurfacePlan planFor(const Style& s) {
    switch (s.surface) {
    case Surface::Stone:
        return {0.18f,
                0.0f,
                kit::patterned(s.ground, Pattern::Noise, shade(s.ground, 0.9f), 0.7f),
                kit::patterned(shade(s.ground, 1.12f), Pattern::Noise, shade(s.ground, 1.0f), 1.5f),
                Material::lit(shade(s.ground, 0.62f)),
                kit::patterned(shade(s.ground, 0.78f), Pattern::Noise, shade(s.ground, 0.62f), 0.5f)};
    case Surface::Asphalt: {
        Material kerb =
            kit::patterned({0.92f, 0.92f, 0.90f, 1}, Pattern::Stripes, {0.80f, 0.12f, 0.10f, 1}, 0.5f);
        Material marks = Material::lit({0.92f, 0.88f, 0.70f, 1});
        marks.smoothness = 0.1f;
        return {0.32f,
                0.3f,
                kit::patterned(s.ground, Pattern::Noise, shade(s.ground, 0.8f), 3.0f),
                kerb,
                marks,
                kit::patterned({0.50f, 0.50f, 0.52f, 1}, Pattern::Noise, {0.42f, 0.42f, 0.45f, 1}, 0.8f)};
    }
    case Surface::Dirt:
        break;
    }
    Material top = kit::patterned(s.ground, Pattern::Noise, shade(s.ground, 1.18f), 1.6f);
    top.smoothness = 0.05f;
    Material grass = kit::patterned({0.30f, 0.52f, 0.20f, 1}, Pattern::Noise, {0.22f, 0.42f, 0.14f, 1}, 2.5f);
    grass.smoothness = 0.05f;
    Material ruts = kit::patterned(shade(s.ground, 0.72f), Pattern::Noise, shade(s.ground, 0.6f), 2.0f);
    ruts.smoothness = 0.05f;
    return {0.34f, 0.55f,
            top,   grass,
            ruts,  kit::patterned(shade(s.ground, 0.62f), Pattern::Noise, shade(s.ground, 0.45f), 0.9f)};
}

// A flat band across the top from z0 to z1, lifted a little so marks sit on the surface.
void band(kit::MeshKit& k, float x0, float x1, float y, float z0, float z1) {
    k.quad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0});
}

// The rounded front lip of a run from x0 to x1: a quarter round from the top down the face.
void lip(kit::MeshKit& k, float x0, float x1, float top) {
    const glm::vec3 centre{0.0f, top - kLip, kFront + kLip};
    for (int i = 0; i < kLipSteps; ++i) {
        const float a0 = glm::half_pi<float>() * float(i) / float(kLipSteps);
        const float a1 = glm::half_pi<float>() * float(i + 1) / float(kLipSteps);
        // Angle 0 points up, a quarter turn points towards the camera (-z).
        const glm::vec3 n0{0.0f, std::cos(a0), -std::sin(a0)}, n1{0.0f, std::cos(a1), -std::sin(a1)};
        const glm::vec3 p0 = centre + n0 * kLip, p1 = centre + n1 * kLip;
        k.quad({x1, p1.y, p1.z}, {x0, p1.y, p1.z}, {x0, p0.y, p0.z}, {x1, p0.y, p0.z}, n1, n1, n0, n0);
    }
}

// An end wall at x facing `dir` (-1 left, +1 right): the run's profile down to its base.
void endWall(kit::MeshKit& k, float x, float dir, float top, float base) {
    std::vector<glm::vec2> outline; // (z, y) around the profile
    outline.push_back({kFront, base});
    outline.push_back({kFront, top - kLip});
    for (int i = 1; i <= kLipSteps; ++i) {
        const float a = glm::half_pi<float>() * (1.0f - float(i) / float(kLipSteps));
        outline.push_back({kFront + kLip - std::sin(a) * kLip, top - kLip + std::cos(a) * kLip});
    }
    outline.push_back({kBack, top});
    outline.push_back({kBack, base});
    const glm::vec3 mid{x, (top + base) * 0.5f, 0.0f};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const glm::vec3 a{x, p.y, p.x}, b{x, q.y, q.x};
        // A fan of triangles, each a quad with two corners at the middle.
        const glm::vec3 n{dir, 0.0f, 0.0f};
        if (dir > 0)
            k.quad(mid, a, b, mid, n, n, n, n);
        else
            k.quad(mid, b, a, mid, n, n, n, n);
    }
}

void dressRuns(Transform& parent, const Style& s, const Looks& looks) {
    const SurfacePlan plan = planFor(s);
    kit::MeshKit top, edge, detail, body, front;
    for (const auto& run : looks.runs()) {
        const float x0 = run.front().x0, x1 = run.back().x1, y = run.front().top;
        const float lipEnd = kFront + kLip;
        // Top between the bands, the bands and the lip.
        band(top, x0, x1, y, lipEnd + plan.frontBand, kBack - plan.backBand);
        if (plan.frontBand > 0.0f) band(edge, x0, x1, y, lipEnd, lipEnd + plan.frontBand);
        if (plan.backBand > 0.0f) band(edge, x0, x1, y, kBack - plan.backBand, kBack);
        lip(plan.frontBand > 0.0f ? edge : top, x0, x1, y);
        // The front face, piece by piece (bases differ), and the walls at the run's ends.
        for (const auto& f : run)
            front.quad({f.x1, f.base, kFront}, {f.x0, f.base, kFront}, {f.x0, y - kLip, kFront},
                       {f.x1, y - kLip, kFront});
        endWall(body, x0, -1.0f, y, run.front().base);
        endWall(body, x1, 1.0f, y, run.back().base);

        // Marks on the top.
        const float lift = y + 0.012f;
        switch (s.surface) {
        case Surface::Dirt:
            // The worn line the wheels follow and a fainter one further back.
            band(detail, x0 + 0.3f, x1 - 0.3f, lift, -0.22f, 0.22f);
            band(detail, x0 + 0.6f, x1 - 0.6f, lift, 0.95f, 1.2f);
            break;
        case Surface::Stone:
            // Seams between the deck slabs.
            for (float x = x0 + 2.5f; x < x1 - 0.5f; x += 2.5f)
                band(detail, x - 0.04f, x + 0.04f, lift, lipEnd, kBack);
            band(detail, x0, x1, lift, 0.9f, 0.96f);
            // Courses of blocks down the face, their joints staggered.
            for (const auto& f : run) {
                const float face = kFront - 0.012f;
                int course = 0;
                for (float yy = y - kLip - 0.55f; yy > f.base + 0.2f; yy -= 0.55f, ++course) {
                    detail.quad({f.x1, yy - 0.03f, face}, {f.x0, yy - 0.03f, face}, {f.x0, yy + 0.03f, face},
                                {f.x1, yy + 0.03f, face});
                    for (float x = f.x0 + (course % 2 ? 0.6f : 1.2f); x < f.x1 - 0.2f; x += 1.2f)
                        detail.quad({x + 0.03f, yy + 0.03f, face}, {x - 0.03f, yy + 0.03f, face},
                                    {x - 0.03f, yy + 0.55f, face}, {x + 0.03f, yy + 0.55f, face});
                }
            }
            break;
        case Surface::Asphalt:
            // Dashed centre line behind the bike and a solid edge line in front of it.
            for (float x = x0 + 1.0f; x < x1 - 3.0f; x += 6.0f)
                band(detail, x, x + 3.0f, lift, 0.85f, 1.0f);
            band(detail, x0 + 0.2f, x1 - 0.2f, lift, lipEnd + plan.frontBand + 0.25f,
                 lipEnd + plan.frontBand + 0.35f);
            break;
        }
    }
    top.place(parent, "GroundTop", plan.top);
    edge.place(parent, "GroundEdge", plan.edge);
    detail.place(parent, "GroundMarks", plan.detail, false);
    body.place(parent, "GroundBody", plan.body);
    // The sun of every track scene shines from behind the camera, so nothing on the track
    // stands between it and the front face, and the face never turns a highlight towards the
    // camera: that face, a quarter of the screen, skips the shadow lookups and the highlight
    // that could never show on it.
    Material faceLook = plan.body;
    faceLook.smoothness = 0.0f;
    if (GameObject* go = front.place(parent, "GroundFace", faceLook))
        go->getComponent<MeshRenderer>()->receiveShadows = false;
}

void dressSlopes(Transform& parent, const Style& s, const Looks& looks) {
    // Wood on the default and sky tracks, painted steel in the city.
    const bool steel = s.surface == Surface::Asphalt;
    Material deck = steel ? kit::patterned(s.ramp, Pattern::Stripes, shade(s.ramp, 0.8f), 4.0f)
                          : kit::patterned(s.ramp, Pattern::Stripes, shade(s.ramp, 0.78f), 2.5f);
    deck.smoothness = steel ? 0.55f : 0.15f;
    Material frame =
        kit::patterned(s.rampPattern, Pattern::Stripes, shade(s.rampPattern, 0.8f), steel ? 1.0f : 3.0f);
    Material trim =
        steel ? kit::patterned({0.95f, 0.78f, 0.10f, 1}, Pattern::Stripes, {0.1f, 0.1f, 0.1f, 1}, 2.0f)
              : Material::lit(shade(s.rampPattern, 0.7f));
    kit::MeshKit deckKit, frameKit, trimKit;
    const float thick = 0.4f;
    for (const auto& sl : looks.slopes) {
        const glm::vec2 d = sl.b - sl.a;
        const float len = glm::length(d);
        if (len < 1e-3f) continue;
        const float angle = std::atan2(d.y, d.x);
        const glm::vec2 normal(-std::sin(angle), std::cos(angle));
        const glm::vec2 mid = (sl.a + sl.b) * 0.5f - normal * (thick * 0.5f);
        deckKit.add(PrimitiveType::Box, {mid, 0.0f}, {len, thick, kTrackWidth},
                    {0.0f, 0.0f, glm::degrees(angle)});
        // The front edge of the deck: a strip along the slope facing the camera.
        const glm::vec2 edgeMid = (sl.a + sl.b) * 0.5f - normal * 0.06f;
        trimKit.add(PrimitiveType::Box, {edgeMid, kFront - 0.03f}, {len, 0.14f, 0.08f},
                    {0.0f, 0.0f, glm::degrees(angle)});

        // The skirt below: a wedge from the low end's height up to the high end, a block
        // under the low end, and posts where it stands tall.
        const bool rising = sl.b.y > sl.a.y;
        const float high = std::max(sl.a.y, sl.b.y) - thick * 0.6f;
        const float low = std::min(sl.a.y, sl.b.y);
        if (high - sl.base > 0.05f) {
            frameKit.add(PrimitiveType::Ramp, {(sl.a.x + sl.b.x) * 0.5f, (sl.base + high) * 0.5f, 0.0f},
                         {kTrackWidth * 0.96f, high - sl.base, std::fabs(d.x)},
                         {0.0f, rising ? 90.0f : -90.0f, 0.0f});
            if (low - sl.base > 0.05f)
                frameKit.add(PrimitiveType::Box,
                             {(sl.a.x + sl.b.x) * 0.5f, sl.base + (low - sl.base) * 0.5f, 0.0f},
                             {std::fabs(d.x), low - sl.base, kTrackWidth * 0.96f});
            // Uprights on the face of the skirt, every metre and a half.
            for (float x = std::min(sl.a.x, sl.b.x) + 0.3f; x < std::max(sl.a.x, sl.b.x) - 0.2f; x += 1.5f) {
                const float t = (x - sl.a.x) / d.x;
                const float y = sl.a.y + d.y * t - thick;
                if (y - sl.base < 0.3f) continue;
                trimKit.add(PrimitiveType::Box, {x, (y + sl.base) * 0.5f, kFront * 0.96f - 0.05f},
                            {0.14f, y - sl.base, 0.1f});
            }
        }
    }
    deckKit.place(parent, "RampDecks", deck);
    frameKit.place(parent, "RampFrames", frame);
    trimKit.place(parent, "RampTrim", trim);
}

} // namespace

std::vector<std::vector<Looks::Flat>> Looks::runs() const {
    std::vector<Flat> sorted = flats;
    std::sort(sorted.begin(), sorted.end(),
              [](const Flat& a, const Flat& b) { return a.top != b.top ? a.top < b.top : a.x0 < b.x0; });
    std::vector<std::vector<Flat>> out;
    for (const Flat& f : sorted) {
        if (!out.empty()) {
            Flat& last = out.back().back();
            if (std::fabs(last.top - f.top) < 0.01f && f.x0 <= last.x1 + 0.01f) {
                if (f.x1 <= last.x1) { // inside the last piece: only its deeper base counts
                    last.base = std::min(last.base, f.base);
                    continue;
                }
                out.back().push_back({std::max(f.x0, last.x1), f.x1, f.top, f.base});
                continue;
            }
        }
        out.push_back({f});
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.front().x0 < b.front().x0; });
    return out;
}

void dress(Transform& parent, const Style& style, const Looks& looks) {
    dressRuns(parent, style, looks);
    dressSlopes(parent, style, looks);
}

} // namespace track
