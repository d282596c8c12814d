// Props that move: dropping planks, the lowering bridge, the rising board, the three
// containers, turning platforms and rotors. Their clips and state machines are built here.
#include "content/props/prop_helpers.h"
#include "content/props/prop_kinds.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "game/level/level_props.h"
#include "game/level/prop_motion.h"

#include <cmath>

using namespace engine;
using nlohmann::json;

namespace props {
namespace {

constexpr float kWidth = track::kTrackWidth;

std::string nameOr(const std::string& name, const char* fallback) {
    return name.empty() ? fallback : name;
}

// A unit box mesh scaled to `size`, centred on the parent.
GameObject& boxLook(Transform& parent, glm::vec3 size, const Material& m, glm::vec3 at = glm::vec3(0)) {
    // The scale goes on this child and not on the parent, so the parent's collider, which is given
    // its size separately, and the parent's other children are not stretched with it.
    GameObject& lk = createObject("Look", &parent);
    lk.transform().setLocalPosition(at);
    lk.transform().setLocalScale(size);
    lk.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Box), m);
    return lk;
}

Material striped(glm::vec4 colour, glm::vec4 stripe, float scale) {
    Material m = Material::lit(colour);
    m.pattern = Pattern::Stripes;
    m.patternColor = stripe;
    m.patternScale = scale;
    return m;
}

// Only "city" has its own tone; "default" and "sky" share the warmer brown.
glm::vec4 woodOf(const BuildContext& ctx) {
    return ctx.theme == "city" ? rgb(0.62f, 0.50f, 0.34f) : rgb(0.66f, 0.45f, 0.24f);
}

// A state machine with an idle state and one clip state entered when `param` holds. A bool
// keeps the container where its clip ends; a trigger plays the clip and goes back to idle.
std::shared_ptr<AnimatorController> oneWay(const std::string& param, AnimatorParamType type,
                                           std::shared_ptr<const AnimationClip> clip, bool returns) {
    // The clip's name becomes both the state's name and the transitions' endpoint, so a caller
    // must name its clip before calling, and with something other than "Idle".
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({param, type, 0.0f});
    // Idle carries no clip, so the object keeps the pose its builder gave it until the parameter
    // moves the machine on.
    c->states.push_back({"Idle", nullptr, 1.0f});
    c->states.push_back({clip->name, clip, 1.0f});
    c->defaultState = "Idle";
    AnimatorTransition go;
    go.from = "Idle";
    go.to = clip->name;
    go.conditions.push_back({param, AnimatorCondition::Mode::If, 0.0f});
    c->transitions.push_back(go);
    if (returns) {
        AnimatorTransition back;
        // The way back has no condition, just an exit time, so nothing has to reset the machine.
        // The clip should end in the rest pose, or the return to Idle would leave the object
        // displaced.
        back.from = clip->name;
        back.to = "Idle";
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        c->transitions.push_back(back);
    }
    return c;
}

// A row of planks over a gap; each falls 0.2 s after the bike touches it.
PropRegistration g_planks{{"planks",
                           {"from", "to", "top", "pieces"},
                           [](const json& o) {
                               // Both ends are read without a fallback, so a missing one throws
                               // here. Equal or reversed ends would make the plank width in the
                               // builder zero or negative.
                               if (number(o, "to") <= number(o, "from"))
                                   throw FieldError{"to", "must be greater than 'from'"};
                               // Each piece becomes an object with its own body, collider and
                               // look, so the cap bounds what one row can cost.
                               if (positive(o, "pieces", 4.0f) > 40.0f)
                                   throw FieldError{"pieces", "at most 40"};
                           },
                           [](BuildContext& ctx, const json& o, const std::string& name) {
                               // The builder reads the fields again and leaves the range rules to
                               // the check above. Defaults are written in both places and have to
                               // match, or the check would pass a value the builder does not use.
                               const float x0 = number(o, "from"), x1 = number(o, "to");
                               const float top = number(o, "top", 0.0f);
                               // A fraction is cut off, so 4.7 gives 4 planks. The width is worked
                               // out from the whole count, so the row still fills the gap.
                               const int n = int(number(o, "pieces", 4.0f));
                               const float w = (x1 - x0) / float(n);
                               Transform& row = createObject(nameOr(name, "Planks"), &ctx.root).transform();
                               for (int i = 0; i < n; ++i) {
                                   GameObject& p = createObject("Plank", &row);
                                   // Half a step puts each plank at the middle of its share: from
                                   // 10 to 18 with 4 pieces, w is 2 and the centres are 11, 13, 15
                                   // and 17. Going down 0.15, half the thickness, brings the upper
                                   // face to `top`.
                                   p.transform().setPosition({x0 + w * (float(i) + 0.5f), top - 0.15f, 0.0f});
                                   // The 0.06 taken off leaves a slit between neighbours, so one
                                   // plank can fall without its collider touching the next. The
                                   // look below repeats this size and must change with it.
                                   kinematicSlab(p, {w - 0.06f, 0.3f, kWidth * 0.8f});
                                   const Material m = striped(woodOf(ctx), {0.45f, 0.3f, 0.15f, 0.6f}, 2.5f);
                                   boxLook(p.transform(), {w - 0.06f, 0.3f, kWidth * 0.8f}, m);
                                   p.addComponent<DropablePlank>();
                               }
                           }}};

// A drawbridge standing up at the edge of a gap; the bike passing its trigger lowers it.
PropRegistration g_rampDown{
    {"rampDown",
     {"x", "top", "length", "raised", "trigger"},
     [](const json& o) {
         // The results of these reads are dropped; they are made for the FieldError they throw
         // when a value is missing, not a number or out of range.
         number(o, "x");
         number(o, "top", 0.0f);
         positive(o, "length", 8.0f);
         const float raised = number(o, "raised", 70.0f);
         // Both limits are allowed: 0 leaves the bridge lying flat from the start, 90 stands it
         // upright.
         if (raised < 0.0f || raised > 90.0f) throw FieldError{"raised", "expected 0 to 90 degrees"};
         // The default lies 25 before the hinge, so with x at 100 it is 75 and passes. An explicit
         // trigger at or beyond the hinge is refused, since the bike would reach the raised deck
         // first.
         if (number(o, "trigger", number(o, "x") - 25.0f) >= number(o, "x"))
             throw FieldError{"trigger", "must lie left of 'x'"};
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 0.0f);
         const float len = number(o, "length", 8.0f), raised = number(o, "raised", 70.0f);
         // The hinge is an empty object at the bridge's left end. Deck and chains are its
         // children, so turning it swings them together about that edge.
         GameObject& hinge = createObject(nameOr(name, "RampDown"), &ctx.root);
         hinge.transform().setPosition({x, top, 0.0f});
         // This matches the clip's first key, so the bridge does not jump when lowering starts. A
         // positive angle lifts the right end: 8 long at 70 degrees puts the tip about 7.5 above
         // `top` and 2.7 past x.
         hinge.transform().setLocalEulerAngles({0.0f, 0.0f, raised});
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "Lower";
         clip->rotation("", {{0.0f, {0, 0, raised}}, {1.2f, {0, 0, 0}}});
         auto& anim = hinge.addComponent<Animation>();
         // The clip is just stored here and nothing in the builder plays it; the trigger's
         // component below is handed the hinge for that.
         anim.clips.push_back(clip);
         GameObject& deck = createObject("Deck", &hinge.transform());
         // Half the length to the right and half the thickness down, so the deck's upper face
         // starts at the hinge and lies level with `top` once lowered.
         deck.transform().setLocalPosition({len * 0.5f, -0.2f, 0.0f});
         kinematicSlab(deck, {len, 0.4f, kWidth * 0.9f});
         boxLook(deck.transform(), {len, 0.4f, kWidth * 0.9f},
                 striped(woodOf(ctx), {0.4f, 0.27f, 0.13f, 0.7f}, 2.0f));
         // The cylinder's long axis is y, hence the 90 degree turn to lay it along the deck. Its
         // mesh is 2 units tall, so a scale of half the length spans the whole deck. The z values
         // are the edges of a deck 0.9 of the track wide.
         for (float z : {-kWidth * 0.45f, kWidth * 0.45f})
             look(hinge.transform(), PrimitiveType::Cylinder, "Chain", {len * 0.5f, 0.4f, z},
                  {0.06f, len * 0.5f, 0.06f}, rgb(0.3f, 0.3f, 0.32f), {0, 0, 90});
         // The trigger hangs on the level root and not on the hinge, so it stays upright on the
         // approach while the bridge swings.
         GameObject& trig = volume(ctx.root, "RampDownTrigger", "tata",
                                   {number(o, "trigger", x - 25.0f), top, 0.0f}, {1.0f, 4.0f, kWidth});
         trig.addComponent<RampDownAnimatorControl>().rampDown = &hinge;
     }}};

// Shared by the rising board and the rising container: a slab lying flush in a pit that
// tips up about its left end into a kicker.
GameObject& tippingSlab(BuildContext& ctx, const std::string& name, float x, float top, float len,
                        float thick, const Material& m) {
    // The pivot is returned, not the slab, because the caller's clip must turn it. Turning the
    // slab about its own centre would push the left end down and open a step where the bike rolls
    // on.
    GameObject& pivot = createObject(name, &ctx.root);
    pivot.transform().setPosition({x, top, 0.0f});
    GameObject& slab = createObject("Slab", &pivot.transform());
    // With thick 0.5 and len 6 the centre sits at (3, -0.25), which leaves the upper face flush
    // with `top` and the left end on the pivot.
    slab.transform().setLocalPosition({len * 0.5f, -thick * 0.5f, 0.0f});
    kinematicSlab(slab, {len, thick, kWidth * 0.9f});
    boxLook(slab.transform(), {len, thick, kWidth * 0.9f}, m);
    return pivot;
}

// A board in a pit that tips up into a kicker whenever something enters its trigger, then
// settles back.
PropRegistration g_rampRotate{
    {"rampRotate",
     {"x", "top", "length", "angle", "trigger"},
     [](const json& o) {
         number(o, "x");
         number(o, "top", 0.0f);
         positive(o, "length", 6.0f);
         const float a = number(o, "angle", 14.0f);
         // Zero is refused here, unlike the bridge's `raised`, because a board that does not tip
         // would be no kicker.
         if (a <= 0.0f || a > 30.0f) throw FieldError{"angle", "expected more than 0 and at most 30 degrees"};
         if (number(o, "trigger", number(o, "x") - 12.0f) >= number(o, "x"))
             throw FieldError{"trigger", "must lie left of 'x'"};
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 0.0f);
         const float len = number(o, "length", 6.0f), angle = number(o, "angle", 14.0f);
         GameObject& pivot = tippingSlab(ctx, nameOr(name, "RampRotate"), x, top, len, 0.5f,
                                         striped(woodOf(ctx), {0.4f, 0.27f, 0.13f, 0.7f}, 2.0f));
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "Rise";
         // Up in 0.45 s, held until 3.0 s, and flat again at 3.6 s. The last key equals the first,
         // so going back to Idle causes no jump. At 14 degrees a board 6 long lifts its right end
         // by about 1.45.
         clip->rotation(
             "", {{0.0f, {0, 0, 0}}, {0.45f, {0, 0, angle}}, {3.0f, {0, 0, angle}}, {3.6f, {0, 0, 0}}});
         auto& anim = pivot.addComponent<Animator>();
         anim.controller = oneWay("Start", AnimatorParamType::Trigger, clip, true);
         // Its own volume reaches back along the approach, so the board rises as the bike comes.
         const float reach = x - number(o, "trigger", x - 12.0f);
         // The tag and layer are set by hand because the trigger has to sit on the pivot beside
         // its Animator, while volume() would make a separate object. The ridable "Ground" tag is
         // on the slab child.
         pivot.tag = "tata";
         pivot.setLayerByName("Ignore Raycast");
         auto& c = pivot.addComponent<BoxCollider>();
         // The box covers the approach and the board: with x 50, trigger 38 and length 6, reach is
         // 12, the size 18 and the centre -3, which spans 38 to 56. Its centre height of 1.5 rests
         // the 3-high box on `top`.
         c.setSize({len + reach, 3.0f, kWidth});
         c.setCenter({(len - reach) * 0.5f, 1.5f, 0.0f});
         c.setIsTrigger(true);
         pivot.addComponent<RampRotateReset>();
     }}};

Material containerSteel(glm::vec4 colour) {
    // The stripes are the base colour at 70 percent brightness with full alpha, so a new container
    // colour needs no stripe colour of its own.
    return striped(colour, {colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, 1.0f}, 3.0f);
}

glm::vec4 containerColour(float x) {
    const glm::vec4 c[] = {rgb(0.78f, 0.22f, 0.16f), rgb(0.16f, 0.42f, 0.70f), rgb(0.20f, 0.55f, 0.32f),
                           rgb(0.90f, 0.62f, 0.12f)};
    // The colour follows from the position, so a container looks the same on each load. fabs keeps
    // the index from going negative left of the origin: -13.9 becomes 13, and 13 % 4 picks entry
    // 1. The other container kinds add 1 or 2 to x to shift the pick.
    return c[int(std::fabs(x)) % 4];
}

// A container whose roof is a landing deck; it sinks when the bike lands on it.
PropRegistration g_container{
    {"container",
     {"x", "top", "length", "drop"},
     [](const json& o) {
         number(o, "x");
         // The default equals the box height of 2.6, which stands the container on height 0. A
         // lower top sinks the box, not shrinks it: at 0.5 its underside is at -2.1.
         if (number(o, "top", 2.6f) < 0.5f) throw FieldError{"top", "must be at least 0.5"};
         positive(o, "length", 6.0f);
         positive(o, "drop", 1.0f);
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 2.6f);
         const float len = number(o, "length", 6.0f), drop = number(o, "drop", 1.0f);
         const float h = 2.6f;
         GameObject& box = createObject(nameOr(name, "Container"), &ctx.root);
         // `x` is the left end and `top` the roof, while the body is placed by its centre: x 20,
         // length 6 and top 2.6 give (23, 1.3, 0).
         const glm::vec3 at{x + len * 0.5f, top - h * 0.5f, 0.0f};
         box.transform().setPosition(at);
         kinematicSlab(box, {len, h, kWidth * 0.75f});
         boxLook(box.transform(), {len, h, kWidth * 0.75f}, containerSteel(containerColour(x)));
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "Down";
         // The keys are full positions and not offsets, so both are built from `at`; keys starting
         // at zero would pull the box to the origin.
         clip->position("", {{0.0f, at}, {0.8f, at - glm::vec3(0, drop, 0)}});
         box.addComponent<Animator>().controller = oneWay("IsDown", AnimatorParamType::Bool, clip, false);
         box.addComponent<ContainerAnimation>();
     }}};

// A container laid as a bridge that tips nose down once the bike touches it.
PropRegistration g_containerRotate{
    {"containerRotate",
     {"x", "top", "length", "angle"},
     [](const json& o) {
         number(o, "x");
         number(o, "top", 0.0f);
         positive(o, "length", 8.0f);
         const float a = number(o, "angle", -8.0f);
         // The sign picks the direction: negative lowers the right end, positive raises it, and 0
         // passes but leaves the box level.
         if (std::fabs(a) > 20.0f) throw FieldError{"angle", "expected -20 to 20 degrees"};
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 0.0f);
         const float len = number(o, "length", 8.0f), angle = number(o, "angle", -8.0f);
         const float h = 1.4f;
         GameObject& box = createObject(nameOr(name, "ContainerRotate"), &ctx.root);
         // The object's origin is the box's centre, not its left end as in tippingSlab(), so it
         // tips like a seesaw. At -8 degrees and length 8 the right end drops about 0.56 and the
         // left end rises as much.
         box.transform().setPosition({x + len * 0.5f, top - h * 0.5f, 0.0f});
         kinematicSlab(box, {len, h, kWidth * 0.75f});
         boxLook(box.transform(), {len, h, kWidth * 0.75f}, containerSteel(containerColour(x + 1.0f)));
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "Rotate";
         clip->rotation("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, angle}}});
         box.addComponent<Animator>().controller = oneWay("IsRotate", AnimatorParamType::Bool, clip, false);
         box.addComponent<ContainerRotateAnimationControl>();
     }}};

// A pressure plate and, further on, a container lying flush in a pit: rolling over the
// plate stands the container up into a kicker.
PropRegistration g_containerUp{
    {"containerUp",
     {"plate", "x", "top", "length", "angle"},
     [](const json& o) {
         // Neither field has a default, so both must be given. The plate has to come first for the
         // kicker to be up when the bike gets there.
         if (number(o, "plate") >= number(o, "x")) throw FieldError{"plate", "must lie left of 'x'"};
         number(o, "top", 0.0f);
         positive(o, "length", 6.0f);
         const float a = number(o, "angle", 15.0f);
         if (a <= 0.0f || a > 30.0f) throw FieldError{"angle", "expected more than 0 and at most 30 degrees"};
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 0.0f);
         const float len = number(o, "length", 6.0f), angle = number(o, "angle", 15.0f);
         // The slab is 1.2 thick and hangs wholly below `top`, so the pit has to be at least that
         // deep.
         GameObject& pivot = tippingSlab(ctx, nameOr(name, "ContainerUp"), x, top, len, 1.2f,
                                         containerSteel(containerColour(x + 2.0f)));
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "Up";
         // There is no key for coming down: the container stays up at `angle`, where 15 degrees
         // and length 6 lift the right end by about 1.55.
         clip->rotation("", {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, angle}}});
         pivot.addComponent<Animator>().controller = oneWay("IsUp", AnimatorParamType::Bool, clip, false);

         GameObject& plate = createObject("Plate", &ctx.root);
         // `plate` is the left edge of a plate 2 long, hence the 1.0 to its centre. With a
         // thickness of 0.08 the upper face stands 0.06 above `top`, a lip low enough to roll
         // over.
         plate.transform().setPosition({number(o, "plate") + 1.0f, top + 0.02f, 0.0f});
         kinematicSlab(plate, {2.0f, 0.08f, kWidth * 0.8f});
         Material m = Material::lit(rgb(0.95f, 0.75f, 0.1f));
         m.pattern = Pattern::Stripes;
         m.patternColor = {0.1f, 0.1f, 0.1f, 1.0f};
         m.patternScale = 3.0f;
         m.emission = {0.25f, 0.18f, 0.0f};
         boxLook(plate.transform(), {2.0f, 0.08f, kWidth * 0.8f}, m);
         plate.addComponent<ContainerRotateUp>().ContainerToRotate = &pivot;
     }}};

// A turntable: a disc that turns about its upright axis a fixed step every frame.
PropRegistration g_platform{
    {"platform",
     {"x", "top", "radius", "speed"},
     [](const json& o) {
         number(o, "x");
         number(o, "top", 0.0f);
         positive(o, "radius", 4.0f);
         // Speed is read with number() and not positive(), so 0 and negative values are accepted.
         number(o, "speed", 1.5f);
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), top = number(o, "top", 0.0f), r = number(o, "radius", 4.0f);
         GameObject& disc = createObject(nameOr(name, "Platform"), &ctx.root);
         disc.transform().setPosition({x, top - 0.3f, 0.0f});
         // kinematicSlab() would add a box collider, so its tag and body settings are repeated
         // here around a cylinder. A change to how ridable bodies are set up has to be made in
         // both places.
         disc.tag = "Ground";
         auto& c = disc.addComponent<CylinderCollider>();
         c.setRadius(r);
         c.setHeight(0.6f);
         c.setFriction(1.0f);
         auto& rb = disc.addComponent<Rigidbody>();
         rb.setIsKinematic(true);
         rb.setUseGravity(false);
         // Deck boards across the disc (checkers are kept for starts and finishes).
         Material m = Material::lit(ctx.style.ramp);
         m.pattern = Pattern::Stripes;
         m.patternColor = ctx.style.rampPattern;
         m.patternScale = 2.5f;
         // The mesh is 1 wide and 2 tall, so a scale of twice the radius and 0.3 matches the
         // collider's radius and its height of 0.6.
         look(disc.transform(), PrimitiveType::Cylinder, "Look", glm::vec3(0), {r * 2.0f, 0.3f, r * 2.0f},
              m.color);
         // look() takes a plain colour, so the striped material is put on afterwards. The name
         // searched for must stay the one given in the call above.
         disc.transform().find("Look")->gameObject().getComponent<MeshRenderer>()->material = m;
         // Marks on the rim show the turn.
         for (int i = 0; i < 4; ++i) {
             // Quarter turns, so the marks sit at 0, 90, 180 and 270 degrees. At 0.31 high and
             // 0.04 thick they stand 0.03 proud of the disc's surface.
             const float a = float(i) * 1.5707963f;
             look(disc.transform(), PrimitiveType::Box, "Mark",
                  {std::cos(a) * r * 0.8f, 0.31f, std::sin(a) * r * 0.8f}, {0.5f, 0.04f, 0.5f},
                  rgb(1.0f, 0.85f, 0.2f));
         }
         // Reaching 2.7 either way from -3.0, the stem runs from -5.7 to -0.3 and meets the
         // underside of the disc.
         look(disc.transform(), PrimitiveType::Cylinder, "Stem", {0.0f, -3.0f, 0.0f}, {0.8f, 2.7f, 0.8f},
              rgb(0.35f, 0.36f, 0.40f));
         disc.addComponent<PlatformRotator>().directionOfRotation = number(o, "speed", 1.5f);
     }}};

// A rotor on a mast behind the course (a windmill, a rooftop fan), turning 50 degrees a frame.
PropRegistration g_rotor{{"rotor",
                          {"at", "size", "z"},
                          [](const json& o) {
                              point(o, "at");
                              positive(o, "size", 4.0f);
                              // Any sign is accepted; positive z is the side away from the camera,
                              // so the default of 10 stands behind the lane.
                              number(o, "z", 10.0f);
                          },
                          [](BuildContext& ctx, const json& o, const std::string& name) {
                              const glm::vec2 at = point(o, "at");
                              const float size = number(o, "size", 4.0f), z = number(o, "z", 10.0f);
                              GameObject& mast = createObject(nameOr(name, "Rotor"), &ctx.root);
                              mast.transform().setPosition({at.x, at.y, z});
                              const glm::vec4 body =
                                  ctx.theme == "city" ? rgb(0.3f, 0.32f, 0.36f) : rgb(0.92f, 0.92f, 0.9f);
                              // The mast rises from `at` to 1.5 times the size, where the hub
                              // sits. Its 0.3 in z sets it back so that the blades sweep past in
                              // front of it.
                              look(mast.transform(), PrimitiveType::Cylinder, "Mast", {0, size * 0.75f, 0.3f},
                                   {0.5f, size * 0.75f, 0.5f}, body);
                              GameObject& hub = look(mast.transform(), PrimitiveType::Sphere, "Hub",
                                                     {0, size * 1.5f, 0}, glm::vec3(0.7f), body);
                              // The hub is scaled to 0.7 and its children inherit that, so
                              // dividing by 0.7 restores the intended size. Each box is centred on
                              // the hub and sticks out both ways, so three of them show six arms.
                              // Their tips reach half the size, staying at least one size above
                              // the mast's foot.
                              for (int i = 0; i < 3; ++i)
                                  look(hub.transform(), PrimitiveType::Box, "Blade", glm::vec3(0),
                                       {0.25f / 0.7f, size / 0.7f, 0.05f / 0.7f}, rgb(0.85f, 0.3f, 0.2f),
                                       {0, 0, float(i) * 120.0f})
                                      .transform()
                                      .setLocalPosition(glm::vec3(0));
                              // The component goes on the hub, so hub and blades turn while the
                              // mast stands still.
                              hub.addComponent<HeliRotator>();
                          }}};

} // namespace
} // namespace props
