// The music of the sky and city sets. Like the other loops each is a whole number of bars,
// so it repeats without a seam.
#include "content/sounds/sound_helpers.h"
#include "engine/audio/sound_bank.h"

using namespace engine;
using namespace sounds;

namespace {

// Airy and bright: D major, B minor, G, A at 112 beats a minute, bells over a soft pulse.
SoundRecipeRegistration g_skyMusic{[] {
    const double bpm = 112;
    // 32 beats at 112 bpm last about 17.14 s, and the echo of 0.75 beat follows about 0.4 s
    // behind.
    SynthRecipe r = musicLoop("music_sky", bpm, 32, 0.75, 0.35, 0.2);

    auto kick = layer(Waveform::Sine, 0.55);
    // A hit every second beat gives 16 in the loop. Each drops from 130 to 48 Hz over a fixed 0.14
    // s, whatever the tempo.
    kick.notes = hits(beatsEvery(2, 0, 32), bpm, 0.14, 130, 48);
    kick.envelope = adsr(0.001, 0.16, 0.0, 0.05);

    auto shaker = layer(Waveform::Noise, 0.06, -0.25);
    shaker.seed = 9;
    shaker.notes = hits(beatsEvery(0.5, 0.5, 32), bpm, 0.03, 1);
    shaker.envelope = adsr(0.004, 0.03, 0.0, 0.02);
    shaker.filter = highPass(6000);

    auto bass = layer(Waveform::Triangle, 0.32);
    // Four one-beat tokens make a bar and each bar plays twice. The last note of the bar is the
    // fifth above the root, such as A2 over D2.
    bass.notes = pattern(repeat("D2 . D2 A2", 2) + repeat("B1 . B1 F#2", 2) + repeat("G1 . G1 D2", 2) +
                             repeat("A1 . A1 E2", 2),
                         bpm, 1, 0.8);
    bass.envelope = adsr(0.01, 0.2, 0.5, 0.1);

    auto pad = layer(Waveform::Saw, 0.06, 0.15);
    // A chord and its seven holds span 8 beats, the same two bars the bass and bells give it, so a
    // change to the chord order must be made in all three.
    pad.notes = pattern("D4+F#4+A4 - - - - - - - B3+D4+F#4 - - - - - - - G3+B3+D4 - - - - - - - "
                        "A3+C#4+E4 - - - - - - -",
                        bpm, 1, 0.98);
    pad.envelope = adsr(0.8, 0.5, 0.8, 0.8);
    pad.unison = 3;
    pad.unisonCents = 10;
    pad.filter = lowPass(1600);

    auto bells = layer(Waveform::Sine, 0.16, 0.3);
    // One token per beat, eight per chord. The repeat count of 1 is there for the trailing space,
    // which separates the joined groups.
    bells.notes = pattern(repeat("A5 F#5 D6 A5 F#5 A5 D6 E6", 1) + repeat("F#5 D5 B5 F#5 D5 F#5 B5 C#6", 1) +
                              repeat("D5 B4 G5 D5 B4 D5 G5 A5", 1) + repeat("E5 C#5 A5 E5 C#5 E5 A5 B5", 1),
                          bpm, 1, 0.6);
    bells.envelope = adsr(0.002, 0.5, 0.0, 0.4);

    r.layers = {kick, shaker, bass, pad, bells};
    return r;
}};

// Street beat: E minor, C, D, B minor at 132 beats a minute, with a syncopated bass.
SoundRecipeRegistration g_cityMusic{[] {
    const double bpm = 132;
    // The short echo is 0.375 * 60 / 132, about 0.17 s, so it falls between the half-beat steps of
    // the bass and stab.
    SynthRecipe r = musicLoop("music_city", bpm, 32, 0.375, 0.2, 0.1);

    auto kick = layer(Waveform::Sine, 0.8);
    kick.notes = hits(beatsEvery(1, 0, 32), bpm, 0.11, 160, 42);
    kick.envelope = adsr(0.001, 0.12, 0.0, 0.03);

    auto clap = layer(Waveform::Noise, 0.3, 0.05);
    clap.notes = hits(beatsEvery(2, 1, 32), bpm, 0.08, 1);
    clap.envelope = adsr(0.001, 0.1, 0.0, 0.05);
    clap.filter = bandPass(1400, 0.9);

    auto hat = layer(Waveform::Noise, 0.1, 0.35);
    hat.seed = 7;
    // Four hits a beat over 32 beats make 128, starting on beat 0.
    hat.notes = hits(beatsEvery(0.25, 0.0, 32), bpm, 0.015, 1);
    hat.envelope = adsr(0.001, 0.02, 0.0, 0.015);
    hat.filter = highPass(9000);

    auto bass = layer(Waveform::Square, 0.22);
    // With half-beat steps the notes fall on beats 0, 1, 2.5 and 3 of the bar; the one on 2.5
    // gives the syncopation. Eight tokens make a bar, played twice per chord.
    bass.notes = pattern(repeat("E1 . E2 . . E1 E2 .", 2) + repeat("C1 . C2 . . C1 C2 .", 2) +
                             repeat("D1 . D2 . . D1 D2 .", 2) + repeat("B0 . B1 . . B0 B1 .", 2),
                         bpm, 0.5, 0.7);
    bass.envelope = adsr(0.002, 0.1, 0.5, 0.05);
    bass.filter = lowPass(600, 0, 1.4);

    auto stab = layer(Waveform::Saw, 0.08, -0.2);
    // The chords fall on beats 0.5 and 2.5: the first sounds in a bass rest, the second together
    // with the low bass note. Gate 0.4 cuts each to about 0.09 s.
    stab.notes = pattern(
        repeat(". E4+G4+B4 . . . E4+G4+B4 . .", 2) + repeat(". C4+E4+G4 . . . C4+E4+G4 . .", 2) +
            repeat(". D4+F#4+A4 . . . D4+F#4+A4 . .", 2) + repeat(". B3+D4+F#4 . . . B3+D4+F#4 . .", 2),
        bpm, 0.5, 0.4);
    stab.envelope = adsr(0.002, 0.12, 0.2, 0.08);
    stab.filter = lowPass(2600);

    r.layers = {kick, clap, hat, bass, stab};
    return r;
}};

} // namespace
