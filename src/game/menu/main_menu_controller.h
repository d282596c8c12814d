#pragma once
// The classic main menu: play opens the two-mode panel, the second mode is bought once with
// the classic balance "Score", and the modes load the classic level selection screens. The
// menu music's position is kept class-wide so the tune runs on across those screens.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/menu/menu_run.h"
#include <string>

class MainMenuController : public engine::Cloneable<MainMenuController> {
public:
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> SoundOn;
    engine::Ref<engine::GameObject> SoundOff;
    engine::Ref<engine::GameObject> ModePanel;
    engine::Ref<engine::GameObject> ModeLock2;
    engine::Ref<engine::GameObject> MQ2;
    engine::Ref<engine::GameObject> MainMenu;
    static inline float& PLaybackTime = run::menu.PLaybackTime;
    engine::Ref<engine::AudioSource> BGMusic;
    engine::Ref<engine::Text> Score;

    static constexpr int kSecondModePrice = 10000;
    static constexpr double kLoadCoverSeconds = 3.0;

    void onStart() override;

    void Play();
    void BackMode();
    void Mode1();
    void Mode2();
    void Mode2Lock();
    void Yes1();
    void No();
    void RateUs();
    void MoreGames();
    void AD1();
    void AD2();
    void Quit();
    void TurnSoundOn();
    void TurnSoundOff();
    void Load();

    // "$ : " and the balance, as every classic screen shows it.
    static std::string scoreText(int score);

private:
    void loadSelection(const char* scene);
    void showScore();
};
