// The two music loops. Each is a whole number of bars; notes that ring past the end wrap
// to the start, so the loops repeat without a seam.
#include "content/sounds/sound_helpers.h"
#include "engine/audio/sound_bank.h"

using namespace engine;
using namespace sounds;

namespace {

// Relaxed and warm: C, A minor, F, G at 96 beats a minute, four bars.
SoundRecipeRegistration g_menuMusic{[] {
    // Beat-based timing follows this value, while envelope times and the length given to hits are
    // plain seconds and stay put when the tempo changes. A beat is 60 / 96 = 0.625 s, so 16 beats
    // make a 10 s loop.
    const double bpm = 96;
    SynthRecipe r = musicLoop("music_menu", bpm, 16, 0.75, 0.3, 0.18);

    auto pad = layer(Waveform::Triangle, 0.2);
    // A chord and its three holds fill one bar: at gate 0.95 its notes last 4 * 0.625 * 0.95 =
    // 2.375 s of the 2.5 s bar.
    pad.notes = pattern("C4+E4+G4 - - - A3+C4+E4 - - - F3+A3+C4 - - - G3+B3+D4 - - -", bpm, 1, 0.95);
    pad.envelope = adsr(0.4, 0.6, 0.7, 0.7);
    pad.unison = 2;
    pad.unisonCents = 9;
    pad.filter = lowPass(1800);

    auto bass = layer(Waveform::Sine, 0.5);
    bass.notes = pattern("C2 - C3 . A1 - A2 . F1 - F2 . G1 - G2 .", bpm, 1, 0.8);
    bass.envelope = adsr(0.01, 0.3, 0.6, 0.2);
    auto bassEdge = layer(Waveform::Triangle, 0.15);
    // Copied from the bass so both layers play the same notes; a change to the bass line must come
    // above this line to reach both.
    bassEdge.notes = bass.notes;
    bassEdge.envelope = bass.envelope;

    auto melody = layer(Waveform::Square, 0.11, 0.25);
    melody.duty = 0.25;
    // Steps are half a beat, so 32 tokens fill the 16 beats. Nothing checks the count, and a token
    // added or dropped shifts every later note.
    melody.notes = pattern("E5 . G5 - A5 G5 E5 . C5 . E5 - D5 . C5 . "
                           "A4 . C5 - E5 D5 C5 . D5 . E5 - G5 - - . ",
                           bpm, 0.5, 0.85);
    melody.envelope = adsr(0.01, 0.15, 0.5, 0.15);
    melody.filter = lowPass(2600);
    melody.vibratoRate = 5;
    melody.vibratoDepth = 0.06;

    auto bells = layer(Waveform::Sine, 0.09, -0.35);
    // The start beat of 0.5 puts the bells between the beats: the first sounds at 0.3125 s and the
    // last at beat 15.5, still inside the loop.
    bells.notes = pattern(repeat("C6 G5 E5 G5", 1) + repeat("C6 A5 E5 A5", 1) + repeat("C6 A5 F5 A5", 1) +
                              repeat("D6 B5 G5 B5", 1),
                          bpm, 1, 0.4, 0.5);
    bells.envelope = adsr(0.003, 0.4, 0.0, 0.2);

    auto hat = layer(Waveform::Noise, 0.06, 0.15);
    hat.notes = hits(beatsEvery(1, 0.5, 16), bpm, 0.02, 1);
    hat.envelope = adsr(0.001, 0.03, 0.0, 0.02);
    hat.filter = highPass(7000);

    r.layers = {pad, bass, bassEdge, melody, bells, hat};
    return r;
}};

// Driving: A minor, F, C, G at 124 beats a minute, eight bars with drums.
SoundRecipeRegistration g_levelMusic{[] {
    const double bpm = 124;
    SynthRecipe r = musicLoop("music_level", bpm, 32, 0.5, 0.25, 0.12);

    auto kick = layer(Waveform::Sine, 0.75);
    kick.notes = hits(beatsEvery(1, 0, 32), bpm, 0.12, 150, 45);
    kick.envelope = adsr(0.001, 0.14, 0.0, 0.04);

    auto snare = layer(Waveform::Noise, 0.32, -0.1);
    // Counting from 0, this gives beats 1, 3, 5 up to 31, the second and fourth of each bar. The
    // snare body uses the same list so noise and tone strike together.
    snare.notes = hits(beatsEvery(2, 1, 32), bpm, 0.09, 1);
    snare.envelope = adsr(0.001, 0.12, 0.0, 0.05);
    snare.filter = bandPass(1900, 0.7);
    auto snareBody = layer(Waveform::Triangle, 0.25);
    snareBody.notes = hits(beatsEvery(2, 1, 32), bpm, 0.05, 210, 160);
    snareBody.envelope = adsr(0.001, 0.06, 0.0, 0.03);

    auto hat = layer(Waveform::Noise, 0.09, 0.3);
    hat.seed = 4;
    // Half-beat steps starting at 0.5 give 63 hits, with none on beat 0.
    hat.notes = hits(beatsEvery(0.5, 0.5, 32), bpm, 0.02, 1);
    hat.envelope = adsr(0.001, 0.03, 0.0, 0.02);
    hat.filter = highPass(8000);

    auto bass = layer(Waveform::Saw, 0.3);
    // Two tokens repeated eight times at half a beat make 8 beats, so each chord holds for two
    // bars and the four fill all 32.
    bass.notes = pattern(repeat("A1 A2", 8) + repeat("F1 F2", 8) + repeat("C2 C3", 8) + repeat("G1 G2", 8),
                         bpm, 0.5, 0.6);
    bass.envelope = adsr(0.003, 0.12, 0.4, 0.06);
    // The 0 is the default cutoffEnd, written out only because q comes after it.
    bass.filter = lowPass(700, 0, 1.2);

    auto arp = layer(Waveform::Square, 0.08, -0.3);
    // At a quarter beat a chord needs 32 tokens to cover the same 8 beats, which keeps its changes
    // in step with the bass and pad.
    arp.notes = pattern(repeat("A4 C5 E5 C5", 8) + repeat("F4 A4 C5 A4", 8) + repeat("C5 E5 G5 E5", 8) +
                            repeat("G4 B4 D5 B4", 8),
                        bpm, 0.25, 0.7);
    arp.envelope = adsr(0.002, 0.08, 0.3, 0.05);
    arp.filter = lowPass(3200);

    auto pad = layer(Waveform::Saw, 0.07, 0.2);
    pad.notes = pattern("A3+C4+E4 - - - - - - - F3+A3+C4 - - - - - - - C4+E4+G4 - - - - - - - "
                        "G3+B3+D4 - - - - - - -",
                        bpm, 1, 0.97);
    pad.envelope = adsr(0.5, 0.5, 0.8, 0.6);
    pad.unison = 3;
    pad.unisonCents = 14;
    pad.filter = lowPass(1300);

    auto lead = layer(Waveform::Triangle, 0.2, 0.1);
    // Each row is 16 half-beat tokens over one chord. The eight rests leave the first bar of the
    // pair empty but still count as steps, so the lead first enters on beat 4.
    lead.notes = pattern(". . . . . . . . E5 - D5 C5 D5 - E5 - "
                         ". . . . . . . . C5 - A4 C5 D5 - C5 - "
                         ". . . . . . . . G5 - E5 G5 A5 - G5 - "
                         ". . . . . . . . D5 - B4 D5 G5 - - - ",
                         bpm, 0.5, 0.85, 0.0);
    lead.envelope = adsr(0.01, 0.1, 0.7, 0.12);
    lead.vibratoRate = 5.5;
    lead.vibratoDepth = 0.08;

    r.layers = {kick, snare, snareBody, hat, bass, arp, pad, lead};
    return r;
}};

} // namespace
