// The first scene. Consent comes first: the consent panel says what the ad networks collect
// and why, with the privacy policy one tap away; agreeing swaps in the main panel, whose
// loading screen loads the menu while the ad networks start.
#include "content/scenes/first_scene.h"
#include "content/scenes/first_scene_ads.h"
#include "content/scenes/level_ui.h"
#include "content/scenes/scene_table.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/consent/gdpr_compliance.h"
#include "game/consent/privacy_controller.h"
#include "platform/remote_settings.h"

using namespace engine;
using namespace levelui;

namespace {

const char* kConsentText =
    "FlipRide is free to play because it shows ads from two ad networks, Kelvo and Orvex.\n\n"
    "With your agreement they receive your device's advertising ID, its model, language and "
    "system version, an approximate location from your internet address, and which ads you see "
    "and tap. They use this to choose ads that suit you, to count views and taps, and to pay "
    "rewards for the videos you choose to watch.\n\n"
    "Without your agreement no ad network is started. You can withdraw it at any time with the "
    "privacy button in the main menu.";

void consentPanel(Transform& canvas, GDPRCompliance& gdpr) {
    Panel p = modalPanel("GDPRPanel", canvas, {920, 530}, false);
    gdpr.gdprPanel = p.anim;
    Transform& c = *p.card;
    // Below the game's title, which stays readable above the card.
    c.gameObject().getComponent<RectTransform>()->anchoredPosition.y = -70.0f;
    labelAt("Title", c, {0.5f, 1.0f}, {0, -46}, {800, 56}, "Before you ride", 38, true, colours::gold);
    auto& body =
        labelAt("Body", c, {0.5f, 1.0f}, {0, -240}, {840, 300}, kConsentText, 22, false, colours::soft);
    body.alignment = Text::HAlign::Left;
    body.verticalAlignment = Text::VAlign::Top;
    body.lineSpacing = 1.1f;
    Ref<GDPRCompliance> g = &gdpr;
    button("PrivacyPolicy", c, {0.5f, 0.0f}, {-190, 62}, {320, 66}, "Privacy policy", colours::grey, [g] {
        if (g) g->OpenURL(platform::RemoteSettings::getString(kPrivacyPolicyKey, kPrivacyPolicyDefault));
    });
    button(
        "Agree", c, {0.5f, 0.0f}, {190, 62}, {320, 66}, "I AGREE", colours::green,
        [g] {
            if (g) g->ConsentGiven();
        },
        Image::Icon::Check);
}

void build(Scene&, const ScenePrepared&) {
    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>().backgroundColor = {0.05f, 0.07f, 0.13f, 1.0f};

    // The consent controller and both ad objects come first, so the controller finds the
    // ad holder when it starts.
    firstscene::buildAdObjects();
    GameObject& gdprObj = createObject("GDPRCompliance");
    auto& gdpr = gdprObj.addComponent<GDPRCompliance>();
    gdprObj.addComponent<PrivacyController>();

    GameObject& canvasObj = createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    Transform& canvas = canvasObj.transform();
    GameObject& bg = createObject("Background", &canvas);
    bg.addComponent<RectTransform>().stretch();
    bg.addComponent<Image>().color = {0.07f, 0.10f, 0.19f, 1.0f};
    auto& title =
        labelAt("Title", canvas, {0.5f, 1.0f}, {0, -70}, {900, 90}, "FLIPRIDE", 72, true, colours::gold);
    title.effect = Text::Effect::Shadow;
    labelAt("Subtitle", canvas, {0.5f, 1.0f}, {0, -130}, {900, 40}, "motorcycle stunts", 26, false,
            colours::soft);

    firstscene::buildMainPanel(canvas, gdpr);
    consentPanel(canvas, gdpr);
}

} // namespace

scenetable::Steps scenetable::firstScene() {
    return {nullptr, build};
}
