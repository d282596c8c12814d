// "ClassicMenu": the classic main menu. Play opens the two level sets (the second one is
// bought once for 10000 of the classic balance), the store buttons open our pages, the
// sound toggle mutes the run, Quick ride loads "Game" and waits for the space bar, and
// Main menu goes back to the game's own menu.
#include "content/scenes/classic_scenes.h"
#include "content/scenes/classic_ui.h"
#include "content/scenes/scene_table.h"
#include "engine/input/input.h"
#include "engine/ui/ui_group.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_manager.h"
#include "game/scenes/build_list.h"
#include "game/scenes/scene_dealer.h"

using namespace engine;
using namespace levelui;

namespace {

// DealerConfirm compares the dealer's caption with this text exactly, so it must stay identical to
// what SceneDealer writes. Any difference would keep both the button and the space bar from
// working.
constexpr const char* kConfirmPrompt = "Press the space bar to continue";

// The confirming control of the quick ride: the space bar, or the Continue button that
// shows while the dealer waits.
class DealerConfirm : public Cloneable<DealerConfirm> {
public:
    Ref<SceneDealer> dealer;
    Ref<GameObject> continueButton;
    // Polls the caption each frame, as the text is the only sign used here that the dealer is
    // waiting. The button is switched only when its state differs, and the space bar is ignored at
    // other times.
    void onUpdate() override {
        const bool waiting = dealer && dealer->m_Text && dealer->m_Text->getText() == kConfirmPrompt;
        if (continueButton && continueButton->activeSelf() != waiting) continueButton->setActive(waiting);
        if (waiting && Input::getKeyDown("Space")) dealer->ActuallyLoadScene();
    }
};

// Wraps a member function as a click handler. The Ref is copied into the closure and tested on
// each click, so a button that outlives its target does nothing.
template <class T> std::function<void()> call(const Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (target) (target.get()->*method)();
    };
}

// Returns the full-screen root, which is what gets shown or hidden, and sets `card` to the inner
// transform, where the caller must put its content.
GameObject& modal(const std::string& name, Transform& canvas, glm::vec2 cardSize, Transform*& card) {
    GameObject& root = classicui::panel(name, canvas, false);
    box(root, colours::dim, 0.0f); // keeps clicks off the menu below
    GameObject& c = element("Card", root.transform(), {0.5f, 0.5f}, {0, 0}, cardSize);
    // Takes the card colour but forces alpha to 1, so the menu doesn't show through the dialog.
    box(c, {colours::card.r, colours::card.g, colours::card.b, 1.0f}, 28.0f);
    card = &c.transform();
    return root;
}

// Besides building the buttons, this fills in the controller's MainMenu, SoundOn and SoundOff. `c`
// refers to the same controller as `mm`, in the form the click handlers can hold.
void mainPanel(MainMenuController& mm, Transform& canvas, const Ref<MainMenuController>& c) {
    GameObject& p = classicui::panel("MainMenu", canvas, true);
    Transform& t = p.transform();
    mm.MainMenu = &p;

    button("Play", t, {0.5f, 0.5f}, {0, 90}, {400, 96}, "PLAY", colours::green,
           call(c, &MainMenuController::Play), Image::Icon::Play);
    button("RateUs", t, {0.5f, 0.5f}, {-102, -20}, {196, 64}, "Rate us", colours::blue,
           call(c, &MainMenuController::RateUs), Image::Icon::Star);
    button("MoreGames", t, {0.5f, 0.5f}, {102, -20}, {196, 64}, "More", colours::blue,
           call(c, &MainMenuController::MoreGames), Image::Icon::Plus);
    button("Quit", t, {0.5f, 0.5f}, {0, -110}, {400, 64}, "Quit", colours::red,
           call(c, &MainMenuController::Quit), Image::Icon::Close);

    // Cross-promotion: two cards on the left.
    labelAt("AlsoTry", t, {0.0f, 0.5f}, {170, 120}, {260, 40}, "Also try", 26.0f, true, colours::soft);
    button("AD1", t, {0.0f, 0.5f}, {170, 50}, {240, 70}, "Trials", colours::orange,
           call(c, &MainMenuController::AD1));
    button("AD2", t, {0.0f, 0.5f}, {170, -40}, {240, 70}, "City rush", colours::orange,
           call(c, &MainMenuController::AD2));

    // Sound toggle: two faces in one place; "On" shows the sound is on and turns it off.
    mm.SoundOn = &button("SoundOn", t, {0.0f, 0.0f}, {140, 60}, {230, 64}, "Sound on", colours::green,
                         call(c, &MainMenuController::TurnSoundOff))
                      .gameObject();
    GameObject& off = button("SoundOff", t, {0.0f, 0.0f}, {140, 60}, {230, 64}, "Sound off", colours::grey,
                             call(c, &MainMenuController::TurnSoundOn))
                          .gameObject();
    // The menu starts with the "on" face showing. Both faces share one spot, so only one may be
    // active at a time.
    off.setActive(false);
    mm.SoundOff = &off;

    button(
        "MainMenuButton", t, {0.0f, 1.0f}, {150, -70}, {260, 60}, "Main menu", colours::grey,
        [] { SceneManager::loadScene(scenes::kMainMenu); }, Image::Icon::Back);
}

// Three parts share this box: the dealer, the caption it holds as m_Text, and DealerConfirm, which
// reads that caption to decide when Continue appears.
void quickRide(Transform& canvas) {
    GameObject& box_ = element("QuickRide", canvas, {1.0f, 0.5f}, {-190, -20}, {300, 290});
    box(box_, colours::card, 24.0f);
    Transform& t = box_.transform();
    labelAt("Heading", t, {0.5f, 1.0f}, {0, -34}, {280, 40}, "Quick ride", 28.0f, true, colours::gold);
    auto& dealer = box_.addComponent<SceneDealer>();
    // The button's own handler is empty; the dealer is given the button through m_Button instead.
    dealer.m_Button = &button(
        "Start", t, {0.5f, 1.0f}, {0, -94}, {220, 60}, "Ride now", colours::green, [] {}, Image::Icon::Play);
    auto& caption = labelAt("Status", t, {0.5f, 0.0f}, {0, 112}, {280, 60}, "A short practice track", 20.0f,
                            false, colours::soft);
    dealer.m_Text = &caption;
    // The Continue handler keeps a Ref rather than a plain reference, so it can test that the
    // dealer still exists.
    const Ref<SceneDealer> d(&dealer);
    GameObject& cont = button(
                           "Continue", t, {0.5f, 0.0f}, {0, 44}, {220, 54}, "Continue", colours::blue,
                           [d] {
                               if (d) d->ActuallyLoadScene();
                           },
                           Image::Icon::Next)
                           .gameObject();
    // Hidden at first; DealerConfirm shows it once the prompt appears.
    cont.setActive(false);
    auto& confirm = box_.addComponent<DealerConfirm>();
    confirm.dealer = &dealer;
    confirm.continueButton = &cont;
}

// Fills in the controller's ModePanel and ModeLock2. The panel is created with the flag opposite
// to the main menu's, as the two are alternative pages.
void modePanel(MainMenuController& mm, Transform& canvas, const Ref<MainMenuController>& c) {
    GameObject& p = classicui::panel("ModePanel", canvas, false);
    Transform& t = p.transform();
    mm.ModePanel = &p;
    labelAt("Heading", t, {0.5f, 1.0f}, {0, -200}, {700, 50}, "Choose a level set", 34.0f, true);

    button("Mode1", t, {0.5f, 0.5f}, {-190, -20}, {320, 240}, "SET 1", colours::blue,
           call(c, &MainMenuController::Mode1));
    labelAt("Mode1Info", t, {0.5f, 0.5f}, {-190, -170}, {320, 40}, "21 levels - free", 22.0f, false,
            colours::soft);
    button("Mode2", t, {0.5f, 0.5f}, {190, -20}, {320, 240}, "SET 2", colours::orange,
           call(c, &MainMenuController::Mode2));
    // The price here and in the question panel is only text. Changing the real cost means changing
    // both labels as well.
    labelAt("Mode2Info", t, {0.5f, 0.5f}, {190, -170}, {320, 40}, "21 levels - $ 10000", 22.0f, false,
            colours::soft);
    // The overlay has the same position and size as the Mode2 button and is created after it, so
    // while active it lies on top and takes the click. The press then reaches Mode2Lock instead of
    // Mode2.
    GameObject& lock = classicui::lockOverlay("ModeLock2", t, {0.5f, 0.5f}, {190, -20}, {320, 240});
    auto& lb = lock.addComponent<Button>();
    // The overlay's own image serves as the button's graphic, so its whole area responds.
    lb.targetGraphic = lock.getComponent<Image>();
    lb.onClick.addListener(call(c, &MainMenuController::Mode2Lock));
    mm.ModeLock2 = &lock;

    button("BackMode", t, {0.0f, 1.0f}, {120, -70}, {200, 60}, "Back", colours::grey,
           call(c, &MainMenuController::BackMode), Image::Icon::Back);
}

// Builds the purchase dialog and stores its root in MQ2. Both answers go to the controller;
// nothing here closes the dialog or touches the balance.
void questionPanel(MainMenuController& mm, Transform& canvas, const Ref<MainMenuController>& c) {
    Transform* card = nullptr;
    GameObject& q = modal("MQ2", canvas, {560, 320}, card);
    mm.MQ2 = &q;
    labelAt("Heading", *card, {0.5f, 1.0f}, {0, -50}, {500, 50}, "Unlock set 2", 36.0f, true, colours::gold);
    labelAt("Question", *card, {0.5f, 0.5f}, {0, 20}, {500, 80}, "Open the second level set\nfor $ 10000?",
            26.0f);
    button("Yes", *card, {0.5f, 0.0f}, {-120, 60}, {200, 64}, "Yes", colours::green,
           call(c, &MainMenuController::Yes1), Image::Icon::Check);
    button("No", *card, {0.5f, 0.0f}, {120, 60}, {200, 64}, "No", colours::red,
           call(c, &MainMenuController::No), Image::Icon::Close);
}

// Creates the controller first, because each panel builder stores its objects in it and binds
// clicks to it. Order matters on the canvas too: later elements lie over earlier ones, so the
// question panel comes after the pages and the loading cover last.
void build(Scene&, const ScenePrepared&) {
    GameObject& root = createObject("MainMenuController");
    auto& mm = root.addComponent<MainMenuController>();
    root.addComponent<MenuManager>();
    const Ref<MainMenuController> c(&mm);
    mm.BGMusic = &classicui::menuMusic();

    Transform& canvas = classicui::stage("FLIPRIDE CLASSIC");
    mm.Score = &classicui::scoreChip(canvas);
    mainPanel(mm, canvas, c);
    // Must follow mainPanel, which sets MainMenu. As a child of that panel, the quick ride box
    // disappears with it when another page opens.
    quickRide(mm.MainMenu->transform());
    modePanel(mm, canvas, c);
    questionPanel(mm, canvas, c);
    mm.LoadingPanel = &classicui::loadingCover(canvas, true);
}

} // namespace

// For a menu outside this scene: the caller chooses the parent and place, and the click loads the
// classic menu scene.
Button& classicEntryButton(Transform& parent, glm::vec2 anchor, glm::vec2 pos) {
    return button(
        "Classic", parent, anchor, pos, {220, 64}, "Classic", colours::orange,
        [] { SceneManager::loadScene(scenes::kClassicMenu); }, Image::Icon::Star);
}

// The first step is null, so nothing is prepared beforehand, and build leaves its ScenePrepared
// argument unused.
scenetable::Steps scenetable::classicMenu() {
    return {nullptr, build};
}
