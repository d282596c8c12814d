#pragma once
// The level check behind `flipride check-levels`: every level file of a mode is checked,
// then loaded in the real level scene headless and ridden by the autopilot. Each level
// rides in its own child process (the game keeps per-process state: prefs, input, the
// report), several at once.
#include <cstdio>
#include <string>
#include <vector>

namespace levels {

// How many levels the menu offers in each mode.
int levelsOfMode(int mode);

struct LevelCheck {
    int mode = 0, level = 0;
    bool loaded = false;   // the file passed its checks
    bool finished = false; // the autopilot reached the finish and the complete panel opened
    double time = -1.0;    // simulated seconds to the finish
    double simulated = 0.0;
    int coins = 0, coinsTotal = 0, flips = 0;
    float airTime = 0.0f;
    std::string error; // why it failed to load or to finish; empty when it passed
};

struct CheckOptions {
    std::vector<int> modes{0, 1, 2};
    int onlyLevel = 0;  // ride just this level of the (one) mode; 0: all of them
    std::string folder; // empty: the shipped levels
    std::string bike = "Moto1";
    int jobs = 0;              // rides at once; 0: one per core
    double maxSeconds = 120.0; // simulated seconds a ride may take
    bool stunts = false;       // the autopilot backflips on every jump long enough
    bool ride = true;          // false: the file checks only
};

// Checks every level of the chosen modes, in mode and level order. A mode with fewer
// files than the menu offers gets a failed row for each missing level.
std::vector<LevelCheck> checkLevels(const CheckOptions& options);

// One ride in this process (the check's child processes run this).
LevelCheck rideLevel(int mode, int level, const std::string& bike, double maxSeconds, bool stunts = false);

// The table: mode, level, finished, time, coins reached of all, flips; then a summary line.
void printTable(const std::vector<LevelCheck>& rows, std::FILE* out);
bool allPassed(const std::vector<LevelCheck>& rows);
bool allLoaded(const std::vector<LevelCheck>& rows); // every file passed its checks

} // namespace levels
