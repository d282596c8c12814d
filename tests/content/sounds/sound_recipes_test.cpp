// Every sound the game ships: present, the right length, audible, never clipped, and the
// loops repeat without a seam.
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares the registered sound recipes with the clips made from them. A fixed list of names is
// looked up first, then each registered recipe is fetched as a clip and measured for length, peak
// and loudness. The recipe's loop flag decides the last check: a loop must join its own start,
// while a one-shot must end near silence.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    // The divisor is at least 1, so an empty clip gives 0 instead of 0/0.
    return std::sqrt(sum / double(std::max<std::size_t>(1, s.size())));
}

TEST(SoundRecipes, EveryGameSoundIsRegistered) {
    for (const char* name : {"engine", "coin", "crash", "bone_crack", "crowd_ooh", "button_click", "victory",
                             "failure", "fireworks", "music_menu", "music_level", "checkpoint"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(SoundRecipes::find(name), nullptr);
    }
    for (const char* loop : {"engine", "music_menu", "music_level"})
        EXPECT_TRUE(SoundRecipes::find(loop)->loop) << loop;
}

TEST(SoundRecipes, AudibleUnclippedAndTheRightLength) {
    for (const auto& name : SoundRecipes::names()) {
        SCOPED_TRACE(name);
        const SynthRecipe& recipe = *SoundRecipes::find(name);
        AudioClipPtr clip = AudioClips::get(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->valid());
        // One sample frame of tolerance, since a clip holds a whole number of frames.
        EXPECT_NEAR(clip->length(), recipe.length, 1.0 / clip->frequency());
        EXPECT_LE(clip->peak(), 1.0f);
        EXPECT_GT(clip->peak(), 0.3f);
        EXPECT_GT(rms(clip->samples()), 0.03);
        const auto& s = clip->samples();
        const std::size_t ch = std::size_t(clip->channels());
        if (recipe.loop) {
            double maxStep = 0, seam = 0;
            for (std::size_t k = 0; k < ch; ++k) {
                // Channels are interleaved, so a step of ch stays in one channel: in stereo, s[0]
                // is compared with s[2].
                for (std::size_t i = k; i + ch < s.size(); i += ch)
                    maxStep = std::max(maxStep, double(std::fabs(s[i + ch] - s[i])));
                // The jump from the last frame back to the first may be no larger than the
                // steepest step inside the clip.
                seam = std::max(seam, double(std::fabs(s[k] - s[s.size() - ch + k])));
            }
            EXPECT_LE(seam, maxStep) << "loop seam jumps";
        } else {
            for (std::size_t k = 0; k < ch; ++k)
                EXPECT_LT(std::fabs(s[s.size() - ch + k]), 0.01f) << "ends on a click";
        }
    }
}

} // namespace
