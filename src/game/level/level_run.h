#pragma once
// The level's class-wide state in one place: the level manager's figures and flags and the
// level's single components. GameManager2::coinValue, CompletePerformer::actionPerformer and
// the rest are references into this object.
#include "engine/core/ref.h"

#include <cstdint>

class GameManager2;
class Game_AudioManager;
class CompletePerformer;

struct LevelRun {
    struct Rgba8 {
        std::uint8_t r, g, b, a;
    };

    int coinValue = 1;
    float inAirTime = 0.0f;
    float wheelieTime = 0.0f;
    bool isGamePaused = false;
    bool isDoubleReward = false;
    engine::Ref<GameManager2> gameManager;
    engine::Ref<Game_AudioManager> audioManager;
    engine::Ref<CompletePerformer> actionPerformer; // the one created last
    Rgba8 transColor{255, 255, 255, 125};           // what see-through obstacles turn
    std::uint64_t levelFileHash = 0;                // the chosen level's file, as the scene read it

    // Back to the values of a fresh run.
    void reset() { *this = LevelRun{}; }
};

namespace run {
inline LevelRun level;
} // namespace run
