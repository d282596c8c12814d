#pragma once
// The two classic level-and-bike selection screens. One level button shows at a time, with
// arrows and lock overlays; then a bike panel with three bikes, the last two bought with the
// classic balance "Score"; then the set's play scene. LevelSelectionController serves the
// first set ("LevelSelection" -> "scene2"), LevelSelection the second ("LevelSelection2" ->
// "scene3"); they differ only in their keys and target scene.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/scenes/build_list.h"
#include <vector>

class LevelSelectionScreen : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Bikes;
    std::vector<engine::Ref<engine::GameObject>> LevelButtons;
    std::vector<engine::Ref<engine::GameObject>> LockImages;
    std::vector<engine::Ref<engine::GameObject>> BuyBikeButton;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> SelectionPanel;
    engine::Ref<engine::GameObject> BikePanel;
    engine::Ref<engine::GameObject> SelectBike;
    int Length = 0; // not used
    int a = 0;
    int b = 0;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::AudioSource> BGMusic;

    static constexpr int kBike1Price = 4000;
    static constexpr int kBike2Price = 8000;
    static constexpr int kLastButton = 20;
    static constexpr double kLoadDelaySeconds = 3.0;

    void onStart() override;

    void NextLevel();
    void PreviousLevel();
    void SelectLevel(int Levelno);
    void NextBike();
    void PreviousBike();
    void UnlockBike();
    void OnSelectBike();
    void LoadScene();
    void BacktoLevelSelection();
    void Back();

    // Bike i is owned when the key named by i holds i, so bike 0 always is.
    static bool owned(int bike);

    virtual const char* unlockedKey() const = 0;
    virtual const char* chosenLevelKey() const = 0;
    virtual const char* playScene() const = 0;

private:
    void stepBike(int delta);
    void showScore();
    void keepMusicPosition();
};
