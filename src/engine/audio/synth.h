#pragma once
// The synthesiser: builds clips from recipes, so the game ships no sound files. A recipe is
// plain data (see synth_json.h for its JSON form): layers of oscillators or noise, each
// playing one tone or a sequence of notes through an ADSR envelope, an optional filter,
// pitch sweeps, vibrato and tremolo, mixed and panned, with an optional echo.
//
// Loops are made seamless: a loop's layers wrap around the end of the clip, a held tone is
// tuned to a whole number of cycles per loop, and filters and echo run over the clip twice
// so their state at the end is the state at the start.
//
// synthesize() is a pure function: no globals, no GL or AL, safe on any thread.
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct Envelope {
    double attack = 0.005; // seconds from 0 to full
    double decay = 0.0;    // seconds from full to sustain
    double sustain = 1.0;  // level held while the note is down
    double release = 0.02; // seconds from the level at note-off to 0
};

struct SynthFilter {
    FilterType type = FilterType::None;
    double cutoff = 1000.0;   // Hz at the start of the clip
    double cutoffEnd = 0.0;   // Hz at the end (0: no sweep)
    double resonance = 0.707; // Q
};

struct SynthNote {
    double start = 0.0;        // seconds into the clip
    double length = 0.25;      // seconds the note is held (the release follows)
    double frequency = 440.0;  // Hz
    double frequencyEnd = 0.0; // Hz reached at note-off (0: no sweep)
    double velocity = 1.0;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    double gain = 0.5;
    double pan = 0.0; // -1 left .. 1 right (stereo recipes)
    // Without notes the layer plays one tone: these four describe it (length 0: to the end).
    double frequency = 440.0;
    double frequencyEnd = 0.0;
    double start = 0.0;
    double length = 0.0;
    std::vector<SynthNote> notes;
    double duty = 0.5;         // square wave high fraction
    int unison = 1;            // detuned copies for thickness
    double unisonCents = 0.0;  // spread of those copies
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double tremoloRate = 0.0;  // Hz
    double tremoloDepth = 0.0; // 0..1
    double noiseRate = 0.0;    // noise: new random value this many times a second (0: every sample)
    std::uint32_t seed = 1;
    Envelope envelope;
    SynthFilter filter;
};

struct SynthEcho {
    double delay = 0.0; // seconds (0: no echo)
    double feedback = 0.0;
    double mix = 0.0;
};

struct SynthRecipe {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    double length = 1.0; // seconds
    bool loop = false;
    double gain = 1.0;
    std::vector<SynthLayer> layers;
    SynthEcho echo;
};

// Renders a recipe. The result never leaves [-1, 1]: a mix that would is scaled down.
AudioClipPtr synthesize(const SynthRecipe& recipe);

// Frequency of a note name such as "A4", "C#3" or "Eb5" (A4 = 440 Hz); 0 when unreadable.
double noteFrequency(const std::string& name);
// Frequency of a MIDI note number (69 = A4).
double midiFrequency(double midi);

} // namespace engine
