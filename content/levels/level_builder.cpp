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

ParticleSystem& burst(Transform& parent, glm::vec3 at, glm::vec4 a, glm::vec4 b) {
    GameObject& go = createObject("Burst", &parent);
    go.transform().setLocalPosition(at);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = true;
    ps.duration = 1.2f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 60}};
    ps.shape = EmitShape::Sphere;
    ps.startSpeed = {3.0f, 6.0f};
    ps.startLifetime = {0.8f, 1.4f};
    ps.startSize = {0.15f, 0.3f};
    ps.startColor = a;
    ps.startColor2 = b;
    ps.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    ps.gravityModifier = 0.3f;
    ps.simulationSpace = SimulationSpace::World;
    ps.additive = true;
    return ps;
}

void celebration(Transform& root, Transform& finish) {
    // Switched on by the result sequence; the bursts and the sound play from then on. It
    // stands beside the finish volume, not in it: the bike switches the volume off.
    GameObject& show = createObject("Celebration", &root);
    show.transform().setPosition(finish.position());
    burst(show.transform(), {-3.0f, 7.0f, 3.0f}, {1.0f, 0.3f, 0.2f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f});
    burst(show.transform(), {3.0f, 8.0f, 2.0f}, {0.3f, 0.6f, 1.0f, 1.0f}, {0.6f, 1.0f, 0.9f, 1.0f});
    burst(show.transform(), {0.0f, 9.5f, 4.0f}, {1.0f, 0.4f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    auto& sound = show.addComponent<AudioSource>();
    sound.clip = AudioClips::get("fireworks");
    sound.playOnAwake = false;
    auto& cheer = createObject("Cheer", &show.transform()).addComponent<AudioSource>();
    cheer.clip = AudioClips::get("victory");
    cheer.playOnAwake = false;
    show.setActive(false);
    auto& performer = finish.gameObject().addComponent<CompletePerformer>();
    performer.finishSystems.emplace_back(&show);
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
    for (const Piece& p : level.pieces) {
        switch (p.kind) {
        case Piece::Kind::Ground:
            track::flat(rt, p.from, p.to, p.top, p.depth, style);
            break;
        case Piece::Kind::Ramp:
            track::slope(rt, p.a, p.b, p.base, style);
            break;
        case Piece::Kind::Kicker:
            track::slope(rt, {p.from, p.base}, {p.from + p.length, p.base + p.height}, p.base, style);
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
    themes::scenery(ctx, level);
    GameObject& start = createObject("BikePOs", &rt);
    start.transform().setPosition({level.start.x, level.start.y, 0.0f});
    GameObject& finish = track::finish(rt, level.finish.x, level.finish.y);
    finish.addComponent<FinishLine>();
    celebration(rt, finish.transform());
    root.addComponent<PlayerStatusInLevel>();
    root.addComponent<props::LevelBindings>();
    root.setActive(false);
    return root;
}

} // namespace levels
