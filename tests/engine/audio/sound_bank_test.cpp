// The shared clip cache, WAV output and the `flipride sounds` command.
#include "engine/audio/sound_bank.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "support/run_game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// A plain tone, registered by name.
SynthRecipe tone(const char* name, double length, double frequency) {
    SynthRecipe r;
    r.name = name;
    r.length = length;
    SynthLayer l;
    // One layer is enough, and whatever is not set here keeps the defaults of SynthRecipe and
    // SynthLayer.
    l.frequency = frequency;
    r.layers = {l};
    return r;
}

// Namespace-scope objects register both recipes while the program starts, before any test runs, so
// AudioClips can find them by name like the game's own sounds.
SoundRecipeRegistration g_testBeep{[] { return tone("test_beep", 0.2, 880); }};
SoundRecipeRegistration g_testBoop{[] { return tone("test_boop", 0.1, 440); }};

// The process id keeps test runs at the same time apart, and leftovers under the same name are
// deleted first. The caller removes the directory when done.
std::filesystem::path tempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("flipride_audio_" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(AudioClips, BuiltOnceAndSharedAcrossThreads) {
    // The cache is shared by the whole process, so an earlier test may have built the clip
    // already.
    AudioClips::clear();
    EXPECT_FALSE(AudioClips::cached("test_beep"));
    std::vector<AudioClipPtr> got(4);
    std::vector<std::thread> threads;
    // The vector has its full size beforehand and each thread writes its own element, so the
    // results need no lock. The index is captured by value because the loop goes on changing it.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&got, i] { got[std::size_t(i)] = AudioClips::get("test_beep"); });
    for (auto& t : threads)
        t.join();
    ASSERT_NE(got[0], nullptr);
    // Equal pointers, not just equal samples: the four threads were given one and the same clip.
    for (auto& c : got)
        EXPECT_EQ(c, got[0]);
    EXPECT_TRUE(AudioClips::cached("test_beep"));
    EXPECT_NEAR(got[0]->length(), 0.2, 1e-4);
}

// A scene left behind lets go of its sounds: trim forgets what nothing holds and nobody asked
// for since the trim before, keeps the rest shared, and a later get() makes the very same
// samples again. What the scene just loaded asked for survives the trim at its end, held or
// not, so loading the same scene again finds it made.
TEST(AudioClips, TrimForgetsOnlyTheClipsNothingHoldsOrAskedFor) {
    AudioClips::clear();
    // This pointer lives to the end of the test and is what keeps test_beep in the cache through
    // the trims.
    const AudioClipPtr held = AudioClips::get("test_beep");
    AudioClipPtr first = AudioClips::get("test_boop");
    // A copy of the samples, not a reference, because the clip itself is to be forgotten before
    // the comparison.
    const std::vector<float> boop = first->samples();
    // Serves only to compare identity and is not dereferenced. It is compared while the clip is
    // still cached, so its address cannot have been reused.
    const AudioClip* made = first.get();
    // Drops the last pointer held outside the cache. From here on, test_boop survives a trim only
    // by having been asked for.
    first.reset();
    AudioClips::trim(); // the end of the load that asked for both
    EXPECT_TRUE(AudioClips::cached("test_boop"));
    EXPECT_EQ(AudioClips::get("test_boop").get(), made); // asked again: the same clip
    // The get() just before counts as a request since the last trim, so test_boop is spared once
    // more.
    AudioClips::trim();
    EXPECT_TRUE(AudioClips::cached("test_boop"));
    AudioClips::trim(); // a load that did not ask for it
    EXPECT_TRUE(AudioClips::cached("test_beep"));
    EXPECT_EQ(AudioClips::get("test_beep"), held);
    EXPECT_FALSE(AudioClips::cached("test_boop"));
    const AudioClipPtr again = AudioClips::get("test_boop");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples(), boop);
}

TEST(AudioClips, UnknownNameIsNullAndSaidOnce) {
    Log::clear();
    EXPECT_EQ(AudioClips::get("no_such_sound"), nullptr);
    // The second request also gives null but adds no second error, which the count of 1 below
    // confirms.
    EXPECT_EQ(AudioClips::get("no_such_sound"), nullptr);
    EXPECT_TRUE(Log::contains("Unknown sound 'no_such_sound'"));
    EXPECT_EQ(Log::errorCount(), 1u);
}

TEST(Wav, HeaderAndDataMatchTheClip) {
    auto dir = tempDir("wav");
    // Six values in two channels are three frames. The last two lie outside -1 to 1 to exercise
    // clamping.
    AudioClip clip("two", 2, 22050, std::vector<float>{0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -2.0f});
    std::string error;
    const auto file = (dir / "two.wav").string();
    ASSERT_TRUE(writeWav(file, clip, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // 44 bytes of header, then six 16-bit samples of 2 bytes each.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[22], 2);                    // channels
    // WAV numbers are stored low byte first. The rate field has four bytes, but 22050 fits in the
    // lower two.
    EXPECT_EQ(b[24] | (b[25] << 8), 22050); // rate
    EXPECT_EQ(b[40], 12);                   // data bytes
    // Counts single samples across both channels: sample(1) is the right channel of the first
    // frame. The cast to 16 bits restores the sign.
    auto sample = [&](int i) { return std::int16_t(b[44 + 2 * i] | (b[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(1), 32767);
    // The scale is 32767 on both sides, so -1.0 does not become -32768.
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(4), 32767); // clamped
    // The writer does not create missing directories. It returns false and explains why in error.
    EXPECT_FALSE(writeWav((dir / "missing" / "x.wav").string(), clip, error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SoundsCommand, RendersRecipeFilesAndRefusesBadOnes) {
    NEED_GAME_BINARY();
    auto dir = tempDir("cmd");
    {
        // Each file is written through a temporary stream that closes with its statement, so the
        // files are complete before the command reads them.
        std::ofstream(dir / "good.json")
            << R"({"length": 0.1, "layers": [{"wave": "triangle", "frequency": 300}]})";
        std::ofstream(dir / "bad.json") << R"({"layers": [{"wave": "kazoo"}]})";
        std::ofstream(dir / "broken.json") << "{ not json";
    }
    auto good =
        test::runBinary("sounds render " + (dir / "good.json").string() + " " + (dir / "good.wav").string());
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "good.wav"));
    // The command reports the rendered length with two decimals, so the recipe's 0.1 appears as
    // 0.10.
    EXPECT_NE(good.output.find("0.10 s"), std::string::npos) << good.output;

    struct Case {
        std::string args, message;
    };
    // Covers an invalid recipe, broken JSON, an absent file, an unknown sound, an unknown action
    // and no action. The message for a recipe gives the path to the faulty value, such as
    // layers[0].wave.
    const Case cases[] = {
        {"sounds render " + (dir / "bad.json").string() + " x.wav",
         "layers[0].wave: unknown waveform 'kazoo'"},
        {"sounds render " + (dir / "broken.json").string() + " x.wav", "not valid JSON"},
        {"sounds render " + (dir / "absent.json").string() + " x.wav", "cannot be read"},
        {"sounds export " + dir.string() + " no_such_sound", "unknown sound 'no_such_sound'"},
        {"sounds play", "unknown action 'play'"},
        {"sounds", "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = test::runBinary(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // A refusal is a single line: exactly one newline in the output, so no stack of follow-up
        // errors.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    // Export takes a directory and sound names, and names the file after the sound. This uses a
    // sound of the game itself.
    auto exported = test::runBinary("sounds export " + dir.string() + " coin");
    EXPECT_EQ(exported.code, 0) << exported.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "coin.wav"));
    std::filesystem::remove_all(dir);
}

TEST(AudioOption, PicksTheDeviceAndRefusesUnknownOnes) {
    NEED_GAME_BINARY();
    auto dir = tempDir("opt");
    // Saves go to the temporary directory, which is removed at the end.
    auto bad = test::runBinary("--headless --audio loud --save-dir " + dir.string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--audio: takes auto, openal or silent, not 'loud'"), std::string::npos)
        << bad.output;
    const auto report = (dir / "report.json").string();
    // The frame limit makes the game exit by itself. The report it writes is how the test learns
    // which device was in use.
    auto ok = test::runBinary("--headless --audio silent --frames 3 --save-dir " + dir.string() +
                              " --report " + report);
    EXPECT_EQ(ok.code, 0) << ok.output;
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"device\": \"silent\""), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

} // namespace
