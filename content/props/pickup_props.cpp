// Props the bike passes through or bumps: fuel cans, checkpoint gates, see-through
// obstacles in front of the course and low barriers that turn red in the later levels.
#include "content/props/prop_helpers.h"
#include "content/props/prop_kinds.h"
#include "content/props/see_through_look.h"
#include "game/level/bike_reactions.h"

using namespace engine;
using nlohmann::json;

namespace props {
namespace {

constexpr float kWidth = track::kTrackWidth;

// A red can turning on its spot; the rider's harmless tag "tata" keeps it from counting as
// an obstacle.
PropRegistration g_fuel{{"fuel",
                         {"at"},
                         [](const json& o) { point(o, "at"); },
                         [](BuildContext& ctx, const json& o, const std::string& name) {
                             const glm::vec2 at = point(o, "at");
                             GameObject& can = createObject(name.empty() ? "Fuel" : name, &ctx.root);
                             can.tag = "tata";
                             can.setLayerByName("Ignore Raycast");
                             can.transform().setPosition({at.x, at.y, 0.0f});
                             auto& c = can.addComponent<SphereCollider>();
                             c.setRadius(0.7f);
                             c.setIsTrigger(true);
                             look(can.transform(), PrimitiveType::Box, "Can", glm::vec3(0),
                                  {0.5f, 0.7f, 0.3f}, rgb(0.85f, 0.12f, 0.1f));
                             look(can.transform(), PrimitiveType::Cylinder, "Spout", {0.15f, 0.42f, 0.0f},
                                  {0.1f, 0.1f, 0.1f}, rgb(0.9f, 0.85f, 0.2f));
                             look(can.transform(), PrimitiveType::Box, "Label", {0.0f, 0.0f, -0.16f},
                                  {0.3f, 0.3f, 0.02f}, rgb(1.0f, 0.9f, 0.3f));
                             can.addComponent<FuelCollect>();
                         }}};

// A gate of the level's "CheckPoints": a low volume (tag "point") the bike's frame rolls
// through, under an arch. Only the current gate shows.
PropRegistration g_gate{
    {"gate",
     {"at"},
     [](const json& o) { point(o, "at"); },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const glm::vec2 at = point(o, "at");
         // Below the rider's body trigger, which would take "point" for an obstacle.
         GameObject& gate = volume(ctx.gates(), name.empty() ? "Gate" : name, "point", {at.x, at.y, 0.0f},
                                   {1.0f, 0.8f, kWidth});
         const glm::vec4 c = rgb(0.2f, 0.85f, 0.95f);
         for (float z : {-kWidth * 0.5f - 0.2f, kWidth * 0.5f + 0.2f})
             look(gate.transform(), PrimitiveType::Cylinder, "Post", {0, 1.6f, z}, {0.18f, 1.6f, 0.18f}, c);
         GameObject& top =
             look(gate.transform(), PrimitiveType::Box, "Top", {0, 3.3f, 0}, {0.3f, 0.35f, kWidth + 0.6f}, c);
         top.getComponent<MeshRenderer>()->material.emission = {0.1f, 0.45f, 0.5f};
     }}};

// A big object in front of the course (a rock, a crate stack, a billboard) that turns
// see-through while the bike is behind it.
PropRegistration g_glass{{"seeThrough",
                          {"x", "ground", "width", "height"},
                          [](const json& o) {
                              number(o, "x");
                              number(o, "ground", 0.0f);
                              positive(o, "width", 8.0f);
                              positive(o, "height", 6.0f);
                          },
                          [](BuildContext& ctx, const json& o, const std::string& name) {
                              const float x = number(o, "x"), g = number(o, "ground", 0.0f);
                              const float w = number(o, "width", 8.0f), h = number(o, "height", 6.0f);
                              // The trigger spans the riding lane; the look stands between the lane and the
                              // camera.
                              GameObject& obj = volume(ctx.root, name.empty() ? "SeeThrough" : name, "tata",
                                                       {x, g, 0.0f}, {w, h, kWidth});
                              glm::vec4 colour = ctx.theme == "city"  ? rgb(0.35f, 0.55f, 0.75f)
                                                 : ctx.theme == "sky" ? rgb(0.85f, 0.88f, 0.95f)
                                                                      : rgb(0.50f, 0.46f, 0.42f);
                              // The look fades cell by cell between the camera and the bike (the
                              // trigger's own switch is overruled by it every frame).
                              seeThroughSlab(obj.transform(), {x, g, -kWidth * 0.5f - 1.0f}, {w, h}, 1.2f,
                                             colour, glm::vec4(glm::vec3(colour) * 0.45f, 1.0f));
                              obj.addComponent<trans>();
                          }}};

// A low log or kerb across the lane the wheels bump over, tagged "Fuck".
PropRegistration g_barrier{
    {"barrier",
     {"x", "ground", "height"},
     [](const json& o) {
         number(o, "x");
         number(o, "ground", 0.0f);
         const float h = positive(o, "height", 0.2f);
         if (h > 0.4f) throw FieldError{"height", "more than 0.4 cannot be ridden over"};
     },
     [](BuildContext& ctx, const json& o, const std::string& name) {
         const float x = number(o, "x"), g = number(o, "ground", 0.0f), h = number(o, "height", 0.2f);
         GameObject& bar = createObject(name.empty() ? "Barrier" : name, &ctx.root);
         bar.tag = "Fuck";
         bar.transform().setPosition({x, g + h * 0.5f - 0.02f, 0.0f});
         auto& c = bar.addComponent<BoxCollider>();
         c.setSize({0.7f, h, kWidth * 0.8f});
         c.setFriction(0.8f);
         const glm::vec4 colour = ctx.theme == "city" ? rgb(0.9f, 0.9f, 0.88f) : rgb(0.55f, 0.38f, 0.22f);
         look(bar.transform(), PrimitiveType::Box, "Look", glm::vec3(0), {0.7f, h, kWidth * 0.8f}, colour);
     }}};

} // namespace
} // namespace props
