/*
 * Assembles menu screens from the levelui helpers. stage sets up the camera, the event system and
 * the canvas, and the canvas it returns is the parent passed to the chip, cover and panels. The
 * builders create objects in the current scene and mostly return references, so the caller can
 * fill, show or hide them later. rideExit works without a stage: it makes its own canvas and sends
 * both the Escape key and the Back button to RideExit::leave, which loads the stored scene.
 */
#include "content/scenes/classic_ui.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_bank.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/scenes/loading_panel.h"
#include "game/scenes/loading_text.h"

using namespace engine;
using namespace levelui;

namespace {

// Leaves a free ride for the screen it came from.
class RideExit : public Cloneable<RideExit> {
public:
    // rideExit fills this in straight after adding the component; leave passes it on unchecked, so
    // it must name a loadable scene.
    std::string scene;
    void onUpdate() override {
        if (Input::getKeyDown("Escape")) leave();
    }
    void leave() const { SceneManager::loadScene(scene); }
};

} // namespace

namespace classicui {

// Goes first on a screen, because the other builders need its canvas. It adds an EventSystem
// without looking for one, so call it once per scene.
Transform& stage(const std::string& title) {
    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.addComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {0.05f, 0.07f, 0.13f, 1.0f};
    cam.addComponent<AudioListener>();

    createObject("EventSystem").addComponent<EventSystem>();
    GameObject& canvasObj = createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    Transform& canvas = canvasObj.transform();

    // A low band of colour behind the title keeps the stage from looking empty.
    GameObject& band = element("TopBand", canvas, {0.5f, 1.0f}, {0, -70}, {1280, 140});
    box(band, {0.10f, 0.14f, 0.26f, 1.0f}, 0.0f).raycastTarget = false;
    // Flush under the band: that is centred 70 down and 140 high, so it ends at 140, and this
    // line, centred at 142 and 4 high, covers 140 to 144.
    GameObject& stripe = element("Stripe", canvas, {0.5f, 1.0f}, {0, -142}, {1280, 4});
    box(stripe, colours::gold, 0.0f).raycastTarget = false;
    labelAt("Title", canvas, {0.5f, 1.0f}, {0, -70}, {760, 90}, title, 56.0f, true, colours::gold);
    return canvas;
}

AudioSource& menuMusic() {
    GameObject& go = createObject("BGMusic");
    auto& music = go.addComponent<AudioSource>();
    music.clip = AudioClips::get("music_menu");
    music.loop = true;
    music.volume = 0.6f;
    music.playOnAwake = true;
    music.ignoreListenerPause = true;
    return music;
}

// The text reads zero until the caller writes the real balance. A corner radius of 30, half the
// chip's height, makes its ends fully round.
Text& scoreChip(Transform& canvas) {
    GameObject& chip = element("ScoreChip", canvas, {1.0f, 1.0f}, {-130, -70}, {220, 60});
    box(chip, colours::chip, 30.0f).raycastTarget = false;
    auto& t = labelAt("Score", chip.transform(), {0.5f, 0.5f}, {0, 0}, {200, 50}, "$ : 0", 30.0f, true,
                      colours::gold);
    return t;
}

GameObject& loadingCover(Transform& canvas, bool shown) {
    GameObject& cover = createObject("LoadingPanel", &canvas);
    cover.addComponent<RectTransform>().stretch();
    box(cover, {0.03f, 0.04f, 0.08f, 0.97f}, 0.0f); // also keeps clicks off the screen below
    // The dotted caption left-aligned, so the word stays put while the dots come and go.
    auto& caption =
        labelAt("Caption", cover.transform(), {0.5f, 0.5f}, {50, 20}, {300, 80}, "Loading", 48.0f, true);
    // The box is 300 wide and centred at 50, so the word starts at 50 - 150 = -100 whatever the
    // number of dots.
    caption.alignment = Text::HAlign::Left;
    caption.gameObject().addComponent<LoadingText>();
    labelAt("Hint", cover.transform(), {0.5f, 0.5f}, {0, -40}, {800, 40}, "Classic mode", 24.0f, false,
            colours::soft);
    cover.setActive(shown);
    return cover;
}

// Adds no Image, so the group draws nothing itself; switching it on or off does the same for
// everything inside.
GameObject& panel(const std::string& name, Transform& canvas, bool shown) {
    GameObject& p = createObject(name, &canvas);
    p.addComponent<RectTransform>().stretch();
    p.setActive(shown);
    return p;
}

GameObject& lockOverlay(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) {
    GameObject& lock = element(name, parent, anchor, pos, size);
    box(lock, {0.02f, 0.03f, 0.06f, 0.62f}, 22.0f); // takes the click, so the button under it stays shut
    // A small padlock in the top-right corner, so what is locked still shows through.
    const float s = std::min(size.x, size.y) * 0.26f;
    // The padlock's parts are fractions of s, so it scales with the shorter side. For a 300 by 200
    // area s is 52, and the pad's centre lies 36.4 left of the corner and 39 below it.
    GameObject& pad = element("Padlock", lock.transform(), {1.0f, 1.0f}, {-s * 0.7f, -s * 0.75f}, {s, s});
    GameObject& shackle =
        element("Shackle", pad.transform(), {0.5f, 0.5f}, {0, s * 0.12f}, {s * 0.6f, s * 0.64f});
    auto& ring = shackle.addComponent<Image>();
    ring.shape = Image::Shape::Circle;
    ring.color = colours::soft;
    ring.raycastTarget = false;
    // A dark disc over the paler one leaves a ring; the body, added later, hides its lower part.
    GameObject& hole = element("Hole", shackle.transform(), {0.5f, 0.5f}, {0, 0}, {s * 0.36f, s * 0.4f});
    auto& h = hole.addComponent<Image>();
    h.shape = Image::Shape::Circle;
    h.color = {0.05f, 0.06f, 0.10f, 1.0f};
    h.raycastTarget = false;
    GameObject& body = element("Body", pad.transform(), {0.5f, 0.5f}, {0, -s * 0.14f}, {s * 0.8f, s * 0.56f});
    box(body, colours::gold, 6.0f).raycastTarget = false;
    labelAt("Locked", lock.transform(), {0.5f, 0.0f}, {0, 36}, {size.x, 34}, "LOCKED", 26.0f, true,
            colours::gold);
    return lock;
}

void rideExit(const std::string& scene) {
    GameObject& exitObj = createObject("RideExit");
    auto& exit = exitObj.addComponent<RideExit>();
    exit.scene = scene;
    // The button's callback runs long after this function returns, so it holds a Ref and tests it
    // before use.
    const Ref<RideExit> r(&exit);

    GameObject& canvasObj = createObject("ExitCanvas");
    canvasObj.addComponent<Canvas>().sortOrder = 5;
    // The Back button needs an event system for its clicks; one is made only when the scene has
    // none, which avoids a second.
    if (!findObjectOfType<EventSystem>()) createObject("EventSystem").addComponent<EventSystem>();
    button(
        "Back", canvasObj.transform(), {0.0f, 1.0f}, {90, -46}, {150, 56}, "Back", colours::grey,
        [r] {
            if (r) r->leave();
        },
        Image::Icon::Back);
    auto& hint = labelAt("Hint", canvasObj.transform(), {0.0f, 1.0f}, {330, -46}, {300, 40}, "Esc: back",
                         22.0f, false, colours::soft);
    hint.alignment = Text::HAlign::Left;
}

} // namespace classicui
