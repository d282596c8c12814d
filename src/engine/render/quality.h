#pragma once
// Graphics quality levels. Each level sets what really costs time: render scale, MSAA,
// shadows, the particle budget and the detail of the sky. The renderer picks changes up on its next frame.
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    float renderScale = 1.0f; // fraction of the drawable size the scene is drawn at
    int msaa = 0;             // samples; 0 = off
    int shadows = 0;          // 0 off, 1 hard only, 2 hard and soft
    int shadowResolution = 1024;
    float shadowDistance = 40.0f;
    int particleBudget = 500; // live particles across all systems
    int softShadowTaps = 9;   // filtered lookups of soft shadows (1, 4 or 9), each over 2x2 texels
    int skySize = 256;        // texels along each face of the baked sky
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int getQualityLevel();
    // An index past either end is clamped to the nearest level (and said in the log).
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& current();
    // Bumped on every set, so the renderer can rebuild its targets.
    static unsigned changeCount();
    static constexpr int defaultLevel = 3;
    // The settings file key that keeps the player's choice between runs.
    static constexpr const char* settingKey = "graphics.quality";
};

} // namespace engine
