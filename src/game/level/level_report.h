#pragma once
// What the level scene showed, for the --report file: the level played, which result panel
// opened and when, the ride's figures and every earnings figure on the panel.
#include <string>

struct LevelReport {
    int mode = -1, level = 0;
    std::string bike;
    std::string panel; // "complete", "fail" or "" while riding
    int coins = 0, flips = 0;
    float airTime = 0.0f;
    double finishTime = -1.0; // simulated seconds when the level manager saw the finish
    double panelTime = -1.0;  // simulated seconds when the result panel opened

    static LevelReport& current();
    static void reset();
};
