// Turns a checked level file into its level root: surfaces, coins, checkpoints, the start
// point "BikePOs" and the "Finish" volume with its celebration.
#include "content/levels/level_file.h"
#include "content/prefabs/bikes.h"
#include "content/prefabs/track_builder.h"
#include "content/props/level_bindings.h"
#include "content/props/prop_kinds.h"
#include "content/props/themes.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/level/bike_reactions.h"
#include "game/level/complete_performer.h"
#include "game/level/level_triggers.h"

using namespace engine;

namespace levels {
namespace {

constexpr float kCoinRadius = 0.35f;

void coin(Transform& root, const Piece& p) {
    GameObject& go = createObject(p.name.empty() ? "Coin" : p.name, &root);
    go.tag = "Coin";
    go.setLayerByName("Ignore Raycast");
    go.transform().setPosition({p.a.x, p.a.y, 0.0f});
    auto& c = go.addComponent<SphereCollider>();
    c.setRadius(0.6f);
    c.setIsTrigger(true);
    // A gold disc facing the side camera, with a darker rim.
    GameObject& disc =
        createPrimitive(PrimitiveType::Cylinder, "Look", {1.0f, 0.78f, 0.12f, 1.0f}, &go.transform());
    disc.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    disc.transform().setLocalScale({kCoinRadius * 2.0f, 0.04f, kCoinRadius * 2.0f});
    GameObject& rim =
        createPrimitive(PrimitiveType::Cylinder, "Rim", {0.8f, 0.55f, 0.05f, 1.0f}, &go.transform());
    rim.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    rim.transform().setLocalScale({kCoinRadius * 2.3f, 0.035f, kCoinRadius * 2.3f});
}

// Effects here run at three times their speed (the celebration asks for it), so their
// lifetimes and cycles are three times what a person should see.
ParticleSystem& burst(Transform& parent, glm::vec3 at, float delay, glm::vec4 a, glm::vec4 b) {
    GameObject& go = createObject("Shell", &parent);
    go.transform().setLocalPosition(at);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = true;
    ps.duration = 4.5f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{delay, 90}};
    ps.shape = EmitShape::Sphere;
    ps.startSpeed = {2.0f, 3.2f};
    ps.startLifetime = {3.0f, 4.2f};
    ps.startSize = {0.35f, 0.6f};
    ps.startColor = a;
    ps.startColor2 = b;
    ps.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    ps.endSize = 0.3f;
    ps.gravityModifier = 0.04f;
    ps.simulationSpace = SimulationSpace::World;
    // Solid colours read against a bright sky; the sparks below glow instead.
    ps.additive = false;
    return ps;
}

ParticleSystem& fountain(Transform& parent, glm::vec3 at, glm::vec4 colour) {
    GameObject& go = createObject("Fountain", &parent);
    go.transform().setLocalPosition(at);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = true;
    ps.rateOverTime = 30.0f;
    ps.shape = EmitShape::Cone;
    ps.angle = 12.0f;
    ps.startSpeed = {3.0f, 4.0f};
    ps.startLifetime = {1.8f, 2.6f};
    ps.startSize = {0.12f, 0.22f};
    ps.startColor = colour;
    ps.startColor2 = {1.0f, 1.0f, 0.8f, 1.0f};
    ps.gravityModifier = 0.1f;
    ps.simulationSpace = SimulationSpace::World;
    ps.additive = true;
    return ps;
}

void celebration(Transform& root, Transform& finish) {
    // Switched on by the result sequence; the shells and sounds play from then on. It
    // stands beside the finish volume, not in it: the bike switches the volume off.
    GameObject& show = createObject("Celebration", &root);
    show.transform().setPosition(finish.position());
    const glm::vec4 red{1.0f, 0.3f, 0.2f, 1.0f}, gold{1.0f, 0.82f, 0.2f, 1.0f}, blue{0.3f, 0.6f, 1.0f, 1.0f},
        mint{0.6f, 1.0f, 0.85f, 1.0f}, pink{1.0f, 0.4f, 0.9f, 1.0f}, white{1.0f, 1.0f, 1.0f, 1.0f};
    burst(show.transform(), {-3.0f, 5.5f, 2.0f}, 0.0f, red, gold);
    burst(show.transform(), {2.5f, 6.5f, 3.0f}, 1.2f, blue, mint);
    burst(show.transform(), {0.0f, 7.5f, 5.0f}, 2.4f, pink, white);
    burst(show.transform(), {5.0f, 5.0f, 1.0f}, 3.3f, gold, white);
    // Sparks from both posts of the arch, started by their own FireWorks as the tree comes on.
    GameObject& sparks = createObject("Sparks", &show.transform());
    auto& works = sparks.addComponent<FireWorks>();
    for (float z : {-track::kTrackWidth * 0.5f - 0.2f, track::kTrackWidth * 0.5f + 0.2f})
        works.fireWorks.emplace_back(&fountain(sparks.transform(), {0.0f, 3.6f, z}, gold));
    sparks.setActive(false);
    auto& sound = show.addComponent<AudioSource>();
    sound.clip = AudioClips::get("fireworks");
    sound.playOnAwake = false;
    auto& cheer = createObject("Cheer", &show.transform()).addComponent<AudioSource>();
    cheer.clip = AudioClips::get("victory");
    cheer.playOnAwake = false;
    show.setActive(false);
    auto& performer = finish.gameObject().addComponent<CompletePerformer>();
    performer.finishSystems.emplace_back(&show);
    performer.finishSystems.emplace_back(&sparks);
}

} // namespace

GameObject& buildLevel(const LevelData& level, const std::string& rootName) {
    GameObject& root = createObject(rootName);
    Transform& rt = root.transform();
    track::Style style = themes::style(level);

    std::vector<GameObject*> bikes;
    for (int i = 0; i < prefab::kBikeCount; ++i)
        bikes.push_back(&prefab::bikeTemplate(i));

    props::BuildContext ctx(rt, style, level.theme, level.start, level.finish);
    track::Looks looks;
    for (const Piece& p : level.pieces) {
        switch (p.kind) {
        case Piece::Kind::Ground:
            track::flat(rt, p.from, p.to, p.top, p.depth, looks);
            break;
        case Piece::Kind::Ramp:
            track::slope(rt, p.a, p.b, p.base, looks);
            break;
        case Piece::Kind::Kicker:
            track::slope(rt, {p.from, p.base}, {p.from + p.length, p.base + p.height}, p.base, looks);
            break;
        case Piece::Kind::Coin:
            coin(rt, p);
            break;
        case Piece::Kind::Checkpoint:
            track::checkpoint(rt, p.a.x, p.a.y, bikes);
            break;
        case Piece::Kind::Prop:
            if (const props::PropKind* kind = props::find(p.propType)) kind->build(ctx, p.fields, p.name);
            break;
        }
    }
    track::dress(rt, style, looks);
    themes::scenery(ctx, level);
    GameObject& start = createObject("BikePOs", &rt);
    start.transform().setPosition({level.start.x, level.start.y, 0.0f});
    GameObject& finish = track::finish(rt, level.finish.x, level.finish.y);
    finish.addComponent<FinishLine>();
    // The arch stands on its own: the bike switches the finish volume off as it stops.
    GameObject& arch = createObject("FinishArch", &rt);
    arch.transform().setPosition(finish.transform().position());
    while (finish.transform().childCount() > 0)
        finish.transform().child(0)->setParent(&arch.transform());
    celebration(rt, finish.transform());
    root.addComponent<PlayerStatusInLevel>();
    root.addComponent<props::LevelBindings>();
    root.setActive(false);
    return root;
}

} // namespace levels
