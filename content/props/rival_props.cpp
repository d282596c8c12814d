// The opponent bike with its finish volume and fail panel, and the parking bay with its bar.
#include "content/prefabs/bikes.h"
#include "content/props/level_bindings.h"
#include "content/props/prop_helpers.h"
#include "content/props/prop_kinds.h"
#include "content/scenes/level_ui.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/coin_collect.h"
#include "game/level/game_manager2.h"
#include "game/level/oppo_win.h"
#include "game/level/parking_detector.h"
#include "game/level/player_check_points.h"
#include "game/level/player_colliders.h"

using namespace engine;
using json = engine::Json;

namespace props {
namespace {

constexpr float kWidth = track::kTrackWidth;
// Larger z is farther from the camera. The bike, its finish volume and the flag all take their z
// from this value, so they move together when it changes.
constexpr float kRivalLane = 1.3f; // z of the opponent's lane, clear of the player's rider

// Builds the panel and returns its root for OppoWin to hold. The buttons capture nothing and look
// up GameManager2::Instance when clicked, so the panel doesn't depend on the manager existing at
// build time, and a click without one does nothing.
GameObject& failPanel(BuildContext& ctx) {
    using namespace levelui;
    Panel p = modalPanel("RivalWonPanel", ctx.hud(), {620, 380}, false);
    p.root->addComponent<PanelOnEnable>();
    Transform& c = *p.card;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -60}, {560, 60}, "YOUR RIVAL WON!", 44.0f, true, colours::orange)
        .effect = Text::Effect::Outline;
    labelAt("Line", c, {0.5f, 1.0f}, {0, -130}, {560, 44}, "Beat your rival to the flag next time.", 26.0f,
            false, colours::soft);
    button(
        "Menu", c, {0.5f, 0.0f}, {-130, 70}, {220, 64}, "MENU", colours::grey,
        [] {
            if (GameManager2::Instance) GameManager2::Instance->MainLoader(false);
        },
        Image::Icon::Back);
    button(
        "Retry", c, {0.5f, 0.0f}, {130, 70}, {220, 64}, "RETRY", colours::blue,
        [] {
            if (GameManager2::Instance) GameManager2::Instance->Restart_Retry_Replay();
        },
        Image::Icon::Restart);
    return *p.root;
}

// Works on the freshly instantiated bike and its whole hierarchy, one component type at a time.
void stripRiderOfPlayerParts(GameObject& bike) {
    // The opponent's own body trigger would crash the player through the shared flags, and
    // it must collect nothing of the player's.
    for (auto* t : bike.getComponentsInChildren<BodyTrigger>(true))
        destroy(*t);
    for (auto* c : bike.getComponentsInChildren<CoinCollect>(true))
        destroy(*c);
    for (auto* c : bike.getComponentsInChildren<PlayerCheckPoints>(true))
        destroy(*c);
    for (auto* c : bike.getComponentsInChildren<Player_Colliders>(true))
        destroy(*c);
}

// Walks the hierarchy depth first. Only an exact "Player" tag is replaced, so objects with another
// tag keep it, but their children are still visited.
void retag(GameObject& go) {
    if (go.tag == "Player") go.tag = "tata";
    for (auto* child : go.transform().children())
        retag(child->gameObject());
}

// Registers the kind during static initialisation. The first lambda validates the level's JSON and
// throws FieldError; the second builds the objects and reads the same fields again, so a default
// must be the same in both.
PropRegistration g_opponent{
    {"opponent",
     {"start", "finish", "speed"},
     [](const json& o) {
         const glm::vec2 s = point(o, "start");
         // Equality is refused too: with a start x of 5, a finish of 5 fails and 5.1 passes.
         if (number(o, "finish") <= s.x) throw FieldError{"finish", "must lie right of 'start'"};
         positive(o, "speed", 24.0f);
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const glm::vec2 s = point(o, "start");
         const float finishX = number(o, "finish");
         // The quaternion is given w first, so this is the identity: the bike starts unrotated.
         GameObject& bike = instantiate(prefab::bikeTemplate2(1), {s.x, s.y, kRivalLane},
                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &ctx.root);
         bike.name = name.empty() ? "Opponent" : name;
         stripRiderOfPlayerParts(bike);
         // The template's root object must carry a Motorcycle_Controller2, since the next lines
         // write to it directly.
         auto* c = bike.getComponent<Motorcycle_Controller2>();
         c->forMobile = true;
         c->speed = number(o, "speed", 24.0f);
         // Checkpoints, fuel and see-through obstacles wait for the player's bike only, and
         // the player's rider brushing the rival is harmless ("tata"). The frame alone is
         // "Oppo", so the rival's finish sees it once.
         retag(bike);
         if (c->body) c->body->gameObject().tag = "Oppo";
         bike.addComponent<OpponentRider>();

         // The tag given here matches the one retag puts on the bike's former "Player" parts.
         GameObject& line =
             volume(ctx.root, "OppoFinish", "tata", {finishX, -10.0f, kRivalLane}, {1.0f, 30.0f, 1.6f});
         auto& win = line.addComponent<OppoWin>();
         // Each opponent prop builds its own panel, so the finish line and the panel it holds form
         // a pair.
         win.LevelFail = &failPanel(ctx);
         // The pole is 3.2 high and centred at y 1.6, so it stands on y 0. Its z is 1.3 + 0.9 =
         // 2.2, which puts it behind the lane and out of the bike's path.
         look(ctx.root, PrimitiveType::Box, "OppoFlag", {finishX, 1.6f, kRivalLane + 0.9f},
              {0.12f, 3.2f, 0.12f}, rgb(0.9f, 0.2f, 0.15f));
         // The cloth is 0.8 wide and centred 0.4 right of the pole, so its left edge meets the
         // pole's centre line. Its top is at 2.9 + 0.25 = 3.15, just under the pole's top.
         look(ctx.root, PrimitiveType::Box, "OppoFlagCloth", {finishX + 0.4f, 2.9f, kRivalLane + 0.9f},
              {0.8f, 0.5f, 0.04f}, rgb(0.9f, 0.2f, 0.15f));
     }}};

// Returns the whole bar, hidden, for the detector to hold as its parkingSlider. Nothing in it
// takes raycasts, so it can't swallow touches meant for the controls.
GameObject& parkingBar(BuildContext& ctx) {
    using namespace levelui;
    GameObject& bar = element("ParkingBar", ctx.hud(), {0.5f, 1.0f}, {0, -124}, {380, 40});
    box(bar, colours::chip, 14.0f).raycastTarget = false;
    labelAt("Caption", bar.transform(), {0.0f, 0.5f}, {50, 0}, {90, 34}, "PARK", 24.0f, true, colours::white);
    GameObject& fill = element("Fill", bar.transform(), {0.0f, 0.5f}, {226, 0}, {280, 22});
    Image& back = box(fill, {1, 1, 1, 0.15f}, 11.0f);
    back.raycastTarget = false;
    // Level is a centred child of Fill with the same size, so the blue lies exactly over the pale
    // track and the uncovered part shows what remains. A fillAmount of 0.5 would cover 140 of the
    // 280 units.
    GameObject& level = element("Level", fill.transform(), {0.5f, 0.5f}, {0, 0}, {280, 22});
    Image& img = box(level, colours::blue, 11.0f);
    img.fillMethod = Image::Fill::Horizontal;
    img.fillAmount = 0.0f;
    img.raycastTarget = false;
    bar.setActive(false);
    return bar;
}

PropRegistration g_parking{
    {"parking",
     {"from", "to", "ground"},
     [](const json& o) {
         // The gap also drives the painted lines: the quarter step (x1 - x0) / 4 stays above 0.5,
         // so the builder's loop moves forward and ends.
         if (number(o, "to") <= number(o, "from") + 2.0f)
             throw FieldError{"to", "must lie at least 2 right of 'from'"};
         number(o, "ground", 0.0f);
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x0 = number(o, "from"), x1 = number(o, "to"), g = number(o, "ground", 0.0f);
         // For from 10 and to 18 the bay is centred at x 14 and is 8 wide. The lines fall at 10,
         // 12, 14, 16 and 18; the 0.01 in the loop's limit keeps the last one when the repeated
         // additions round slightly upwards.
         GameObject& bay = volume(ctx.root, name.empty() ? "Parking" : name, "tata",
                                  {(x0 + x1) * 0.5f, g, 0.0f}, {x1 - x0, 3.0f, kWidth});
         bay.addComponent<ParkingDetector>().parkingSlider = &parkingBar(ctx);
         // The bay starts inactive, so the entry volume is given a direct pointer to it below.
         bay.setActive(false);
         // One wide and centred at x0 + 0.5, the entry covers the first unit of the bay, from x0
         // to x0 + 1.
         GameObject& entry =
             volume(ctx.root, "ParkingEntry", "tata", {x0 + 0.5f, g, 0.0f}, {1.0f, 3.0f, kWidth});
         entry.addComponent<ParkingEntry>().detector = &bay;
         // Painted bay: white lines across the lane and a sign.
         for (float x = x0; x <= x1 + 0.01f; x += (x1 - x0) / 4.0f)
             look(ctx.root, PrimitiveType::Box, "BayLine", {x, g + 0.01f, 0.0f},
                  {0.15f, 0.02f, kWidth * 0.9f}, rgb(0.95f, 0.95f, 0.95f));
         // A cylinder is two units tall before scaling, so 1.2 makes a post 2.4 high that stands
         // on the ground at g.
         look(ctx.root, PrimitiveType::Cylinder, "SignPost", {x0 + 1.0f, g + 1.2f, kWidth * 0.5f + 0.6f},
              {0.1f, 1.2f, 0.1f}, rgb(0.6f, 0.6f, 0.62f));
         // The board spans g + 2.1 to g + 3.1 and so overlaps the post's top. Its z is 0.05 nearer
         // the camera, which leaves the post behind the board's face.
         GameObject& sign =
             look(ctx.root, PrimitiveType::Box, "Sign", {x0 + 1.0f, g + 2.6f, kWidth * 0.5f + 0.55f},
                  {1.0f, 1.0f, 0.06f}, rgb(0.15f, 0.4f, 0.85f));
         sign.getComponent<MeshRenderer>()->material.emission = {0.05f, 0.15f, 0.35f};
         // As a child of the board, this plate inherits its 0.06 depth scale: -0.6 becomes -0.036
         // and the thickness 1.0 becomes 0.06. It therefore sticks out of the front face instead
         // of being buried in it.
         look(sign.transform(), PrimitiveType::Box, "P", {0.0f, 0.0f, -0.6f}, {0.35f, 0.6f, 1.0f},
              rgb(1.0f, 1.0f, 1.0f));
     }}};

} // namespace
} // namespace props
