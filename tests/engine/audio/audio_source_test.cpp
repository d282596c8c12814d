// Playback state of audio sources, on the silent device and on OpenAL (the null driver in
// CI): both must track position, looping, pausing and pitch the same way.
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Plays generated tones through AudioSource components and checks the reported time against the
// number of frames run. One frame lasts 1/60 s, so 6 frames are 0.1 s and 30 are 0.5 s. The
// fixture's tests run once per device name and look at both sides: the source's own state, and the
// voice that the audio system keeps for it on the device. The tests after the suite's
// instantiation build their own engine, for distance gain and for copying.
constexpr double kDt = 1.0 / 60.0;

// Makes a mono sine at half amplitude. The tests depend on its length: 1 s at the default rate is
// 22050 samples.
AudioClipPtr tone(double seconds, int rate = 22050) {
    std::vector<float> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * float(std::sin(i * 0.05));
    return std::make_shared<AudioClip>("tone", 1, rate, std::move(s));
}

// The test parameter is the device name. The engine owns the audio system, the object and the
// source, and the pointers here only borrow them.
class AudioPlayback : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        audio = engine.subsystem<AudioSystem>();
        ASSERT_NE(audio, nullptr);
        // The device is chosen before the source exists, so the voices of a test are made on the
        // device under test.
        audio->useDevice(AudioSystem::openDevice(GetParam()));
        // Asking for OpenAL can yield a silent device. Skipping then avoids passing the OpenAL
        // case on a device that is not OpenAL.
        if (GetParam() == "openal" && audio->device().silent()) GTEST_SKIP() << "no OpenAL device here";
        speaker = &engine.createObject("Speaker");
        source = &speaker->addComponent<AudioSource>();
        // Each test decides for itself when playback starts. Otherwise the frame counts would not
        // begin at play().
        source->playOnAwake = false;
        source->clip = tone(1.0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame();
    }
    // Looked up anew on each call, because the voice can be gone: a stopped source has none, and
    // the result is then null.
    const VoiceState* voice() { return audio->device().voice(source->voiceId()); }

    Engine engine{std::make_unique<HeadlessBackend>(kDt)};
    AudioSystem* audio = nullptr;
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
};

TEST_P(AudioPlayback, PlayRestartsFromTheBeginning) {
    source->play();
    frames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // play() resets the time at once, without waiting for a frame.
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    frames(6);
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    // The device was told to move back, not left playing on from 0.5.
    ASSERT_NE(voice(), nullptr);
    EXPECT_NEAR(voice()->position, 0.1, 1e-6);
}

TEST_P(AudioPlayback, PositionAdvancesAndWrapsWhenLooping) {
    source->loop = true;
    source->play();
    frames(45);
    EXPECT_NEAR(source->time(), 0.75, 1e-6);
    // 75 frames make 1.25 s, which wraps to 0.25 in the one-second clip.
    frames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-6);
    ASSERT_NE(voice(), nullptr);
    EXPECT_TRUE(voice()->loop);
}

TEST_P(AudioPlayback, NonLoopingClipStopsAtItsEnd) {
    source->play();
    // 59 frames are about 0.983 s, just short of the end. Two more pass it, with a frame to spare
    // for rounding. The source then rewinds to 0 and its voice is released.
    frames(59);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->device().voiceCount(), 1u);
    frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(audio->device().voiceCount(), 0u);
}

// The second source shows the difference: after 12 frames before the pause and 30 during it, the
// ignoring source is at 42/60 = 0.7 s, while the held one still reads 0.2.
TEST_P(AudioPlayback, GlobalPauseHoldsEverySourceButThoseThatIgnoreIt) {
    auto& other = engine.createObject("Click").addComponent<AudioSource>();
    other.playOnAwake = false;
    other.clip = tone(2.0);
    other.ignoreListenerPause = true;
    source->play();
    other.play();
    frames(12);
    AudioListener::setPaused(true);
    EXPECT_TRUE(AudioListener::paused());
    frames(30);
    EXPECT_NEAR(source->time(), 0.2, 1e-6);
    EXPECT_TRUE(source->isPlaying()); // held, not stopped
    ASSERT_NE(voice(), nullptr);
    EXPECT_TRUE(voice()->paused);
    EXPECT_EQ(audio->device().output(source->voiceId()), AudioDevice::Output::Held);
    EXPECT_EQ(audio->device().output(other.voiceId()), AudioDevice::Output::Sounding);
    EXPECT_NEAR(other.time(), 0.7, 1e-6);
    // A source started while paused waits at its beginning.
    source->play();
    frames(5);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(audio->device().output(source->voiceId()), AudioDevice::Output::Held);
    AudioListener::setPaused(false);
    frames(6);
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    EXPECT_FALSE(voice()->paused);
    EXPECT_EQ(audio->device().output(source->voiceId()), AudioDevice::Output::Sounding);
}

// A source's own pause makes isPlaying() false, whereas the global pause leaves it true. Both keep
// the position: 6 frames before and 6 after the pause give 0.2 s, and the 30 between do not count.
TEST_P(AudioPlayback, SourcePauseAndUnPause) {
    source->play();
    frames(6);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    frames(30);
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    source->unPause();
    frames(6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-6);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    // stop() frees the voice immediately, with no frame in between.
    EXPECT_EQ(audio->device().voiceCount(), 0u);
}

TEST_P(AudioPlayback, AnotherClipStopsThePlaybackUntilPlayed) {
    source->loop = true;
    source->play();
    frames(6);
    source->clip = tone(2.0);
    // A clip change is noticed by the next query, before a frame has run. The rewind and the
    // release of the voice are checked after one frame.
    EXPECT_FALSE(source->isPlaying());
    frames(1);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(audio->device().voiceCount(), 0u);
    source->play();
    // 1.5 s lies beyond the old clip's length. Looping over the old one-second clip would read 0.5
    // instead.
    frames(90);
    EXPECT_TRUE(source->isPlaying()); // the new, longer clip
    EXPECT_NEAR(source->time(), 1.5, 1e-6);
}

// 18 frames are 0.3 s, multiplied by the pitch: at 1.8 the source reaches 0.54 s. Zero and
// negative pitch hold the position at 0 but do not stop the source.
TEST_P(AudioPlayback, PitchChangesTheAdvanceRate) {
    struct Case {
        float pitch;
        double expected; // after 0.3 s of real time
    };
    for (Case c : {Case{1.0f, 0.3}, Case{0.5f, 0.15}, Case{1.8f, 0.54}, Case{0.0f, 0.0}, Case{-1.0f, 0.0}}) {
        SCOPED_TRACE(c.pitch);
        source->setPitch(c.pitch);
        // Restarts from 0, so that one case's time does not add to the next.
        source->play();
        frames(18);
        EXPECT_NEAR(source->time(), c.expected, 1e-6);
        EXPECT_TRUE(source->isPlaying());
    }
    // Values above the range are cut to 3.
    source->setPitch(7.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
}

// If sound followed the time scale, 30 frames would advance it by only 0.00005 s.
TEST_P(AudioPlayback, TimeScaleDoesNotSlowTheSound) {
    Time::setTimeScale(0.0001f);
    source->play();
    frames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
}

TEST_P(AudioPlayback, WritingTimeMovesThePlayback) {
    source->play();
    frames(1);
    source->setTime(0.6);
    EXPECT_DOUBLE_EQ(source->time(), 0.6);
    frames(1);
    ASSERT_NE(voice(), nullptr);
    // The new time reaches the device with the next frame, which also adds its own step: 0.6 +
    // 1/60.
    EXPECT_NEAR(voice()->position, 0.6 + kDt, 1e-6);
    // Moved while held, the output waits exactly there.
    source->pause();
    source->setTime(0.25);
    frames(1);
    EXPECT_EQ(audio->device().output(source->voiceId()), AudioDevice::Output::Held);
    EXPECT_NEAR(audio->device().outputPosition(source->voiceId()), 0.25, 1e-3);
    // Times outside the clip are brought into range: negative ones to 0, and later ones to just
    // before the end, so that the position still lies inside the clip.
    source->setTime(-3.0);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    source->setTime(99.0);
    EXPECT_LT(source->time(), 1.0);
    EXPECT_GT(source->time(), 0.999);
}

// Volume is kept within 0 to 1, and NaN counts as 0. The device has the value as soon as
// setVolume() returns, as no frame runs here.
TEST_P(AudioPlayback, MasterVolumeReachesTheDevice) {
    struct Case {
        float set, expected;
    };
    for (Case c : {Case{0.25f, 0.25f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f},
                   Case{-1.0f, 0.0f}, Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.set);
        AudioListener::setVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
        EXPECT_NEAR(audio->device().masterGain(), c.expected, 1e-6);
    }
    // A new device takes the volume that was set.
    AudioListener::setVolume(0.4f);
    audio->useDevice(AudioSystem::openDevice(GetParam()));
    EXPECT_NEAR(audio->device().masterGain(), 0.4f, 1e-6);
}

TEST_P(AudioPlayback, DeactivationStopsAndPlayOnAwakePlaysOnEnable) {
    source->loop = true;
    source->play();
    frames(6);
    // Deactivating the object stops the source and frees its voice at once. Activating it later
    // does not resume the old playback; the source plays again, from 0, because playOnAwake was
    // set in the meantime.
    speaker->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->device().voiceCount(), 0u);
    source->play(); // a disabled source cannot play
    EXPECT_FALSE(source->isPlaying());
    source->playOnAwake = true;
    speaker->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

// Only the object marked with dontDestroyOnLoad outlives the load. The fixture's source belongs to
// the scene that is unloaded, so it must not be used after loadSceneNow().
TEST_P(AudioPlayback, SceneUnloadStopsItsSourcesButNotKeptOnes) {
    auto& kept = engine.createObject("Music");
    dontDestroyOnLoad(kept);
    auto& music = kept.addComponent<AudioSource>();
    music.clip = tone(4.0);
    music.loop = true;
    music.play();
    source->loop = true;
    source->play();
    frames(3);
    AudioSource* fresh = nullptr;
    SceneDefinition next;
    next.name = "next";
    // The new source is handed out through a captured local, since the scene is built inside the
    // engine.
    next.build = [&](Scene& scene, const ScenePrepared&) {
        auto& go = scene.createObject("Fresh");
        fresh = &go.addComponent<AudioSource>();
        fresh->clip = tone(1.0);
    };
    engine.loadSceneNow(next);
    frames(3);
    EXPECT_TRUE(music.isPlaying());
    // 3 frames before the load and 3 after it make 0.1 s: the music carries on without a gap or a
    // restart.
    EXPECT_NEAR(music.time(), 0.1, 1e-6);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying()); // played on awake
    // The kept music and the new scene's source are the two that remain.
    EXPECT_EQ(audio->sourceCount(), 2u);
    EXPECT_EQ(audio->device().voiceCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioPlayback, ::testing::Values("silent", "openal"));

// Roll-off and placement need no real output; the silent device shows what it was told.
TEST(AudioRolloff, GainByDistanceModeAndBlend) {
    Engine engine{std::make_unique<HeadlessBackend>(kDt)};
    auto& ears = engine.createObject("Camera");
    ears.addComponent<AudioListener>();
    ears.transform().setPosition({0, 0, 0});
    auto& go = engine.createObject("Speaker");
    auto& s = go.addComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = tone(1.0);
    s.minDistance = 2.0f;
    s.maxDistance = 12.0f;
    s.volume = 0.8f;
    struct Case {
        RolloffMode mode;
        float blend, distance, gain;
    };
    // Linear gain falls from full at 2 to zero at 12, so at 7 it is half of 0.8. Logarithmic gain
    // is min / distance, 2/4 at 4, with the distance held at 12 beyond the maximum. Blend mixes in
    // the distance effect: at 20, linear roll-off gives 0, and a blend of 0.5 leaves half of the
    // volume, 0.4.
    const Case cases[] = {
        {RolloffMode::Linear, 1.0f, 1.0f, 0.8f},      {RolloffMode::Linear, 1.0f, 7.0f, 0.4f},
        {RolloffMode::Linear, 1.0f, 20.0f, 0.0f},     {RolloffMode::Logarithmic, 1.0f, 1.0f, 0.8f},
        {RolloffMode::Logarithmic, 1.0f, 4.0f, 0.4f}, {RolloffMode::Logarithmic, 1.0f, 50.0f, 0.8f * 2 / 12},
        {RolloffMode::Linear, 0.0f, 20.0f, 0.8f},     {RolloffMode::Linear, 0.5f, 20.0f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " blend " << c.blend << " at " << c.distance);
        s.rolloffMode = c.mode;
        s.spatialBlend = c.blend;
        go.transform().setPosition({c.distance, 0, 0});
        s.play();
        // Position, mode and blend reach the device voice when a frame runs.
        engine.frame();
        const VoiceState* v = engine.subsystem<AudioSystem>()->device().voice(s.voiceId());
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->gain, c.gain, 1e-5);
        // An even blend of 0.5 still counts as not spatial.
        EXPECT_EQ(v->spatial, c.blend > 0.5f);
    }
    s.mute = true;
    // Muting sets the gain to 0 but keeps the voice, so the source goes on playing unheard.
    engine.frame();
    EXPECT_FLOAT_EQ(engine.subsystem<AudioSystem>()->device().voice(s.voiceId())->gain, 0.0f);
}

TEST(AudioSourceCopy, InstantiateCopiesFieldsNotPlayback) {
    Engine engine{std::make_unique<HeadlessBackend>(kDt)};
    auto& tpl = engine.createTemplate("Horn");
    auto& s = tpl.addComponent<AudioSource>();
    s.clip = tone(1.0);
    s.loop = true;
    s.volume = 0.3f;
    s.setPitch(1.5f);
    // Keeps the copy from starting by itself, so that its isPlaying() shows whether playback state
    // was copied.
    s.playOnAwake = false;
    auto& copy = instantiate(tpl);
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // The pointers are equal: both sources share one clip, and the samples are not duplicated.
    EXPECT_EQ(c->clip, s.clip);
    EXPECT_TRUE(c->loop);
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_FLOAT_EQ(c->pitch(), 1.5f);
    EXPECT_FALSE(c->isPlaying());
    c->play();
    engine.frame();
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(s.isPlaying()); // the template never plays
}

} // namespace
