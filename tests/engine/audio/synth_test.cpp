// The synthesiser: lengths, levels, seamless loops, filters, sweeps and its JSON form.
#include "engine/audio/synth.h"
#include "engine/audio/synth_json.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds small recipes in code, runs them through synthesize and measures the samples, so most
// checks are numbers with a tolerance and not stored audio. The helpers do the measuring: rms for
// level, zeroCrossings for pitch, seamRatio for the join of a loop. tone gives the layer that most
// recipes start from, leaving its other fields at their defaults. The JSON tests at the end send a
// recipe out and back, then check refusals and a note given by name. The tests share these helpers
// but no state.
SynthLayer tone(Waveform w, double hz, double gain = 0.5) {
    SynthLayer l;
    l.wave = w;
    l.frequency = hz;
    l.gain = gain;
    return l;
}

// Bounds are sample indices, not frames, so stereo channels are mixed into one figure. The upper
// bound is clamped to the size, which lets the default mean "to the end", and an empty range gives
// 0 instead of dividing by zero.
double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The jump from the last sample back to the first, against the largest step inside the clip.
double seamRatio(const AudioClip& c) {
    const auto& s = c.samples();
    const std::size_t ch = std::size_t(c.channels());
    // The tiny starting step keeps the final division finite for a clip whose samples are all
    // equal.
    double worst = 0.0, maxStep = 1e-9;
    for (std::size_t k = 0; k < ch; ++k) {
        // Samples are interleaved, so moving by the channel count compares each one with the next
        // of its own channel.
        for (std::size_t i = k; i + ch < s.size(); i += ch)
            maxStep = std::max(maxStep, double(std::fabs(s[i + ch] - s[i])));
        // The last frame starts at size - ch: with 8 stereo samples, channel 1 compares s[1] with
        // s[7]. The clip needs at least one frame.
        worst = std::max(worst, double(std::fabs(s[k] - s[s.size() - ch + k])));
    }
    return worst / maxStep;
}

// Zero counts as positive, so touching zero from above is no crossing. Unlike in rms, the upper
// bound is not clamped and must not pass the end.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(Synth, LengthRateAndChannelsAsAsked) {
    struct Case {
        double length;
        int rate, channels;
        bool loop;
    };
    for (Case c : {Case{1.0, 44100, 1, false}, Case{0.25, 22050, 2, false}, Case{2.5, 48000, 1, true},
                   Case{0.001, 8000, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.length << " s " << c.rate << " Hz " << c.channels << " ch");
        SynthRecipe r;
        r.length = c.length;
        r.sampleRate = c.rate;
        r.channels = c.channels;
        r.loop = c.loop;
        r.layers = {tone(Waveform::Square, 330)};
        auto clip = synthesize(r);
        ASSERT_TRUE(clip->valid());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        // Lengths that fall between frames round to the nearest, halves upwards: 0.25 s at 22050
        // Hz is 5512.5, so 5513 frames. That is why the length in seconds is only checked to
        // within one frame.
        EXPECT_EQ(clip->frames(), std::size_t(std::llround(c.length * c.rate)));
        EXPECT_NEAR(clip->length(), c.length, 1.0 / c.rate);
    }
}

TEST(Synth, LoudMixesAreScaledIntoRangeAndQuietOnesLeftAlone) {
    SynthRecipe loud;
    loud.length = 0.5;
    // Six saws at gain 4 could add up to about 24, far outside the range, and their different
    // pitches keep them from being copies of one wave.
    for (int i = 0; i < 6; ++i)
        loud.layers.push_back(tone(Waveform::Saw, 100.0 + 37 * i, 4.0));
    auto clip = synthesize(loud);
    EXPECT_LE(clip->peak(), 1.0f);
    // The lower bound catches a mix that is turned down much further than the range needs.
    EXPECT_GT(clip->peak(), 0.9f);

    SynthRecipe quiet;
    quiet.length = 0.5;
    quiet.layers = {tone(Waveform::Sine, 440, 0.25)};
    // A peak still at the layer's gain shows that quiet mixes are not raised to full level.
    EXPECT_NEAR(synthesize(quiet)->peak(), 0.25f, 0.01f);
}

TEST(Synth, LoopEndsMeetWithoutAJump) {
    SynthRecipe r;
    r.length = 1.0;
    r.loop = true;
    r.channels = 2;
    auto drone = tone(Waveform::Sine, 441.3, 0.4); // tuned to whole cycles per loop
    // At 5.3 Hz the vibrato does not fit the 1 s loop either, so it has to meet at the seam as
    // well as the pitch.
    drone.vibratoRate = 5.3;
    drone.vibratoDepth = 0.2;
    auto saw = tone(Waveform::Saw, 97.7, 0.3);
    // A filter carries state from sample to sample, so its output at the start must follow on from
    // the end of the loop.
    saw.filter = SynthFilter{FilterType::LowPass, 800, 0, 1.0};
    auto tail = tone(Waveform::Triangle, 660, 0.3);
    // The gate runs from 0.85 to 1.15 s and the 0.2 s release ends at 1.35 s, so 0.35 s of sound
    // belongs at the start of the loop.
    tail.notes = {SynthNote{0.85, 0.3, 660, 0, 1}}; // rings past the end and wraps
    tail.envelope = Envelope{0.01, 0.1, 0.7, 0.2};
    r.layers = {drone, saw, tail};
    r.echo = {0.13, 0.4, 0.3};
    auto clip = synthesize(r);
    // The jump at the seam may be at most 5% larger than the largest step found inside the clip.
    EXPECT_LT(seamRatio(*clip), 1.05);

    // Seamless by matching, not by fading both ends to silence.
    EXPECT_GT(std::fabs(clip->samples()[1]) + std::fabs(clip->samples()[200]), 0.05);
}

TEST(Synth, FiltersShapeTheSpectrum) {
    struct Case {
        const char* name;
        Waveform wave;
        double hz;
        FilterType type;
        double cutoff;
        double minRatio, maxRatio; // filtered RMS / unfiltered RMS
    };
    const Case cases[] = {
        {"lowpass cuts a high saw", Waveform::Saw, 3000, FilterType::LowPass, 300, 0.0, 0.2},
        {"lowpass keeps a low sine", Waveform::Sine, 100, FilterType::LowPass, 3000, 0.95, 1.05},
        {"highpass cuts a low sine", Waveform::Sine, 60, FilterType::HighPass, 2000, 0.0, 0.05},
        {"highpass keeps a high sine", Waveform::Sine, 6000, FilterType::HighPass, 300, 0.95, 1.05},
        {"bandpass centres", Waveform::Sine, 1000, FilterType::BandPass, 1000, 0.8, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SynthRecipe r;
        r.length = 0.5;
        r.layers = {tone(c.wave, c.hz, 0.5)};
        // Skipping the first 2000 samples leaves the filter's settling out of the measurement.
        // Both renders skip the same stretch, so the ratio shows the filter's effect alone.
        const double plain = rms(synthesize(r)->samples(), 2000);
        r.layers[0].filter = SynthFilter{c.type, c.cutoff, 0, 0.707};
        const double filtered = rms(synthesize(r)->samples(), 2000);
        EXPECT_GE(filtered / plain, c.minRatio);
        EXPECT_LE(filtered / plain, c.maxRatio);
    }
}

TEST(Synth, PitchSweepAndNoteTiming) {
    SynthRecipe r;
    r.length = 1.0;
    auto sweep = tone(Waveform::Sine, 200, 0.5);
    sweep.frequencyEnd = 800;
    // No attack, decay or release and a full sustain keep the level flat, so the crossings depend
    // on pitch alone.
    sweep.envelope = Envelope{0, 0, 1, 0};
    r.layers = {sweep};
    auto clip = synthesize(r);
    const auto& s = clip->samples();
    const int early = zeroCrossings(s, 0, 4410), late = zeroCrossings(s, s.size() - 4410, s.size());
    // Each window averages a tenth of a second at 44100 Hz, so the ratio stays below 4: about 214
    // Hz early and 747 Hz late give 3.5, within 3.72 ± 0.5.
    EXPECT_NEAR(double(late) / early, 800.0 / 200.0 * 0.93, 0.5); // exponential sweep ends near 4x

    // A note at 0.5 s is silent before it and sounds during its gate, then releases.
    SynthRecipe seq;
    seq.length = 1.0;
    auto lead = tone(Waveform::Square, 0, 0.5);
    lead.notes = {SynthNote{0.5, 0.2, 440, 0, 1}};
    lead.envelope = Envelope{0.01, 0.05, 0.5, 0.1};
    seq.layers = {lead};
    auto n = synthesize(seq);
    // The note starts at sample 22050, so everything before 22000 must be exactly zero, not merely
    // quiet.
    EXPECT_EQ(rms(n->samples(), 0, 22000), 0.0);
    // Attack and decay are over at 0.56 s, sample 24696, and the gate closes at 0.7 s, sample
    // 30870, so this window holds nothing but sustain.
    EXPECT_NEAR(rms(n->samples(), 25000, 30000), 0.25, 0.03); // sustain 0.5 of a 0.5 square
    EXPECT_LT(rms(n->samples(), 36000, 44100), 0.001);        // released by 0.8 s
}

TEST(Synth, SameRecipeSameSound) {
    SynthRecipe r;
    r.length = 0.3;
    auto noise = tone(Waveform::Noise, 0, 0.5);
    noise.noiseRate = 3000;
    r.layers = {noise, tone(Waveform::Triangle, 220)};
    // Plain auto copies the samples, so they outlive the temporary clip.
    const auto first = synthesize(r)->samples();
    EXPECT_EQ(synthesize(r)->samples(), first);
    // Only the noise layer's seed changes, so the difference has to come from the noise.
    r.layers[0].seed = 2;
    EXPECT_NE(synthesize(r)->samples(), first);
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        double hz;
    };
    // Case of the letter is ignored, sharps and flats can name one pitch, and octaves may be
    // negative. Text that is no note gives 0, and so must octave numbers too large for an int.
    for (Case c : {Case{"A4", 440.0}, Case{"C4", 261.6256}, Case{"C#4", 277.1826}, Case{"Db4", 277.1826},
                   Case{"a3", 220.0}, Case{"B-1", 15.4339}, Case{"H2", 0}, Case{"C", 0}, Case{"C#x", 0},
                   Case{"", 0}, Case{"E12", 0}, Case{"C--5", 0}, Case{"C-", 0}, Case{"C+4", 0},
                   Case{"C99999999999", 0}, Case{"C-99999999999", 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(noteFrequency(c.name), c.hz, 1e-3);
    }
}

TEST(SynthJson, RoundTripMakesTheSameSound) {
    SynthRecipe r;
    r.name = "trip";
    r.length = 0.4;
    r.channels = 2;
    r.echo = {0.05, 0.2, 0.1};
    auto a = tone(Waveform::Square, 330, 0.3);
    a.notes = {SynthNote{0.0, 0.1, 330, 660, 0.8}, SynthNote{0.15, 0.1, 440, 0, 1}};
    a.filter = SynthFilter{FilterType::BandPass, 900, 1200, 2};
    a.envelope = Envelope{0.01, 0.02, 0.6, 0.05};
    a.pan = -0.5;
    a.unison = 3;
    a.unisonCents = 10;
    r.layers = {a, tone(Waveform::Noise, 0, 0.1)};
    SynthRecipe back;
    std::string error;
    ASSERT_TRUE(recipeFromJson(recipeToJson(r), back, error)) << error;
    EXPECT_EQ(back.name, "trip");
    // Exact equality means numbers must pass through JSON without losing precision wherever they
    // affect the sound. The name cannot be heard, so it is checked separately.
    EXPECT_EQ(synthesize(back)->samples(), synthesize(r)->samples());
}

TEST(SynthJson, BadRecipesAreRefusedWithTheField) {
    using nlohmann::json;
    struct Case {
        json j;
        const char* error;
    };
    // In these initialisers a list of key and value pairs becomes an object, and one more pair of
    // braces makes a list holding it. Positions in the error paths count from zero, so the bad
    // filter after an empty but valid layer is layers[1].
    const Case cases[] = {
        {json::array(), "expected an object"},
        {json{{"length", -1}}, "length: must be between"},
        {json{{"channels", 3}}, "channels: must be between 1 and 2"},
        {json{{"loop", "yes"}}, "loop: expected true or false"},
        {json{{"layers", 4}}, "layers: expected a list"},
        {json{{"layers", {{{"wave", "sqr"}}}}}, "layers[0].wave: unknown waveform 'sqr'"},
        {json{{"layers", {json::object(), {{"filter", {{"type", "comb"}}}}}}},
         "layers[1].filter.type: unknown filter"},
        {json{{"layers", {{{"notes", {{{"note", "H4"}}}}}}}}, "layers[0].notes[0].note: unknown note 'H4'"},
        {json{{"layers", {{{"unison", 2.5}}}}}, "layers[0].unison: expected a whole number"},
        {json{{"echo", {{"feedback", 2}}}}, "echo.feedback: must be between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.j.dump());
        SynthRecipe out;
        // A refused recipe must leave the caller's object as it was, and this marker shows whether
        // it did.
        out.name = "untouched";
        std::string error;
        EXPECT_FALSE(recipeFromJson(c.j, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(out.name, "untouched");
    }
    SynthRecipe ok;
    std::string error;
    EXPECT_TRUE(
        recipeFromJson(json{{"layers", {{{"notes", {{{"note", "C#5"}, {"length", 0.1}}}}}}}}, ok, error));
    ASSERT_EQ(ok.layers.size(), 1u);
    // C#5 is four semitones above A4: 440 * 2^(4/12) = 554.365.
    EXPECT_NEAR(ok.layers[0].notes[0].frequency, 554.365, 1e-3);
}

} // namespace
