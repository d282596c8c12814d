// The game's sound effects, made by the synthesiser. Names are what components ask
// AudioClips::get() for.
#include "content/sounds/sound_helpers.h"
#include "engine/audio/sound_bank.h"

using namespace engine;
using namespace sounds;

namespace {

// Shortens the note lists below. A non-zero hzEnd makes the pitch glide, as in the crash's fall
// from 120 to 35. Velocity comes last, so a quieter note has to pass hzEnd as well, which is why
// many noise notes read 1, 0, 0.7.
SynthNote note(double start, double length, double hz, double hzEnd = 0.0, double velocity = 1.0) {
    return SynthNote{start, length, hz, hzEnd, velocity};
}

// A one-second loop: every part is a whole number of cycles, so it repeats without a seam
// and revs up cleanly when the bike raises its pitch.
SoundRecipeRegistration g_engine{[] {
    SynthRecipe r;
    r.name = "engine";
    // With a length of one second, whole-number frequencies and tremolo rates complete whole
    // cycles. A rate of 55.5 would end half a cycle off and click at the seam, so a new length
    // means checking each rate again.
    r.length = 1.0;
    r.loop = true;
    auto body = layer(Waveform::Saw, 0.45);
    body.frequency = 55;
    body.tremoloRate = 13;
    body.tremoloDepth = 0.45;
    body.filter = lowPass(650, 0, 1.3);
    auto growl = layer(Waveform::Square, 0.18);
    growl.frequency = 110;
    growl.duty = 0.3;
    growl.filter = lowPass(1100);
    auto sub = layer(Waveform::Sine, 0.35);
    // Half of the body's 55 Hz would be 27.5, which does not fit the one-second loop; 28 does.
    sub.frequency = 28;
    auto firing = layer(Waveform::Noise, 0.35);
    firing.noiseRate = 2400;
    // Twice the body's tremolo rate, so the two pulses stay in step throughout the loop.
    firing.tremoloRate = 26;
    firing.tremoloDepth = 0.9;
    firing.filter = bandPass(420, 1.2);
    r.layers = {body, growl, sub, firing};
    return r;
}};

// Two quick notes, B5 and then E6, with a sine an octave above joining on the second. That note
// ends at 0.265 s and its release of 0.12 s ends at 0.385 s, inside the length of 0.42 s. Longer
// notes need a longer recipe, or the tail is cut.
SoundRecipeRegistration g_coin{[] {
    SynthRecipe r;
    r.name = "coin";
    r.length = 0.42;
    auto lead = layer(Waveform::Square, 0.28);
    lead.notes = {note(0.0, 0.06, noteFrequency("B5")), note(0.065, 0.2, noteFrequency("E6"))};
    lead.envelope = adsr(0.002, 0.18, 0.35, 0.12);
    lead.filter = lowPass(7000);
    auto shine = layer(Waveform::Sine, 0.2);
    shine.notes = {note(0.065, 0.2, noteFrequency("E7"))};
    shine.envelope = adsr(0.002, 0.25, 0.0, 0.05);
    r.layers = {lead, shine};
    return r;
}};

// Built like the coin but slower and softer: G5 leads to D6, and a sine at D7 rings over the
// second note. The bell's release ends at 0.55 s, just inside the length.
SoundRecipeRegistration g_checkpoint{[] {
    SynthRecipe r;
    r.name = "checkpoint";
    r.length = 0.6;
    auto bell = layer(Waveform::Triangle, 0.45);
    bell.notes = {note(0.0, 0.1, noteFrequency("G5")), note(0.1, 0.3, noteFrequency("D6"))};
    bell.envelope = adsr(0.003, 0.3, 0.2, 0.15);
    auto ring = layer(Waveform::Sine, 0.2);
    ring.notes = {note(0.1, 0.3, noteFrequency("D7"))};
    ring.envelope = adsr(0.003, 0.35, 0.0, 0.1);
    r.layers = {bell, ring};
    return r;
}};

SoundRecipeRegistration g_crash{[] {
    SynthRecipe r;
    r.name = "crash";
    r.length = 1.3;
    auto smash = layer(Waveform::Noise, 0.9);
    smash.length = 1.0;
    smash.envelope = adsr(0.001, 0.9, 0.0, 0.1);
    // The cutoff falls from 7000 to 200 Hz, so the noise starts bright and ends as a dull rumble.
    smash.filter = lowPass(7000, 200, 0.9);
    auto thump = layer(Waveform::Sine, 1.0);
    thump.notes = {note(0.0, 0.3, 120, 35)};
    thump.envelope = adsr(0.001, 0.3, 0.0, 0.05);
    // The two clanks strike 2 ms apart and again at 0.16 and 0.17 s, each time at a lower pitch:
    // 311 to 263 here and 467 to 389 in the other. Their filters sit in different bands, which
    // helps to keep them apart.
    auto clankA = layer(Waveform::Square, 0.14);
    clankA.notes = {note(0.01, 0.25, 311), note(0.16, 0.2, 263)};
    clankA.envelope = adsr(0.001, 0.22, 0.0, 0.05);
    clankA.filter = bandPass(1500, 2.0);
    auto clankB = layer(Waveform::Square, 0.12);
    clankB.notes = {note(0.012, 0.25, 467), note(0.17, 0.2, 389)};
    clankB.envelope = adsr(0.001, 0.2, 0.0, 0.05);
    clankB.filter = bandPass(2200, 2.0);
    // Three short ticks after the impact, each quieter than the one before, like pieces still
    // landing.
    auto debris = layer(Waveform::Noise, 0.4);
    debris.noiseRate = 3000;
    debris.notes = {note(0.14, 0.05, 1), note(0.26, 0.04, 1, 0, 0.7), note(0.41, 0.05, 1, 0, 0.5)};
    debris.envelope = adsr(0.001, 0.05, 0.0, 0.03);
    debris.filter = highPass(900);
    r.layers = {smash, thump, clankA, clankB, debris};
    return r;
}};

SoundRecipeRegistration g_bones{[] {
    SynthRecipe r;
    r.name = "bone_crack";
    r.length = 0.4;
    // Five clicks of 6 to 12 ms with widening gaps: they start 22, 28, 45 and 55 ms apart. The
    // very short envelope keeps them separate instead of letting them blur into one noise.
    auto snaps = layer(Waveform::Noise, 0.9);
    snaps.notes = {note(0.0, 0.01, 1), note(0.022, 0.008, 1, 0, 0.8), note(0.05, 0.012, 1, 0, 0.9),
                   note(0.095, 0.006, 1, 0, 0.6), note(0.15, 0.008, 1, 0, 0.4)};
    snaps.envelope = adsr(0.0005, 0.012, 0.0, 0.01);
    snaps.filter = highPass(1800, 0.8);
    auto grit = layer(Waveform::Noise, 0.5);
    grit.noiseRate = 6000;
    // A seed of its own sets this noise apart from that of the snaps, which sounds at the same
    // moments.
    grit.seed = 9;
    grit.notes = {note(0.0, 0.03, 1), note(0.05, 0.025, 1, 0, 0.7)};
    grit.envelope = adsr(0.001, 0.03, 0.0, 0.02);
    grit.filter = bandPass(3000, 1.5);
    // Two falling thuds give the cracks some weight. They start at 0.0 and 0.05 s, together with
    // the first and third snaps and with both notes of the grit.
    auto body = layer(Waveform::Triangle, 0.6);
    body.notes = {note(0.0, 0.05, 190, 80), note(0.05, 0.04, 160, 70, 0.7)};
    body.envelope = adsr(0.001, 0.05, 0.0, 0.02);
    r.layers = {snaps, grit, body};
    return r;
}};

// Many voices on an "oo" vowel, rising then falling away, in a bit of a hall.
SoundRecipeRegistration g_ooh{[] {
    SynthRecipe r;
    r.name = "crowd_ooh";
    r.length = 2.2;
    r.channels = 2;
    r.echo = {0.09, 0.3, 0.25};
    const double pitches[] = {196, 207, 220, 233, 247, 262, 147, 165};
    // The count has to match the number of pitches. Small differences between the voices make them
    // sound like a crowd: for i = 5 the note starts at 0.04 s, lasts 1.05 s and glides from 262 to
    // about 278 Hz, with a pan of 0.35. The last voices to stop end at 1.17 s, and the 0.8 s
    // release still fits in the 2.2 s length.
    for (int i = 0; i < 8; ++i) {
        auto v = layer(Waveform::Saw, 0.22);
        v.notes = {note(0.02 * (i % 3), 1.0 + 0.05 * (i % 4), pitches[i], pitches[i] * 1.06)};
        v.envelope = adsr(0.3, 0.2, 0.8, 0.8);
        // Three slightly detuned copies of each voice turn the eight voices into 24.
        v.unison = 3;
        v.unisonCents = 18;
        v.vibratoRate = 4.5 + 0.4 * i;
        v.vibratoDepth = 0.18;
        // Spreads the voices from -0.8 to 0.81. A ninth voice would reach 1.04, so adding voices
        // calls for a smaller step.
        v.pan = -0.8 + 0.23 * i;
        v.seed = std::uint32_t(3 + i);
        v.filter = lowPass(620, 0, 1.6);
        r.layers.push_back(v);
    }
    auto breath = layer(Waveform::Noise, 0.12);
    breath.notes = {note(0.0, 1.0, 1)};
    breath.envelope = adsr(0.3, 0.2, 0.7, 0.8);
    breath.filter = bandPass(500, 1.0);
    r.layers.push_back(breath);
    return r;
}};

// A falling blip with a tiny noise tick at its start. Both are over by 0.04 s, half the recipe's
// length.
SoundRecipeRegistration g_click{[] {
    SynthRecipe r;
    r.name = "button_click";
    r.length = 0.08;
    auto blip = layer(Waveform::Sine, 0.7);
    blip.notes = {note(0.0, 0.02, 1800, 700)};
    blip.envelope = adsr(0.001, 0.02, 0.0, 0.02);
    auto tick = layer(Waveform::Noise, 0.3);
    tick.notes = {note(0.0, 0.004, 1)};
    tick.envelope = adsr(0.0005, 0.004, 0.0, 0.004);
    tick.filter = highPass(3000);
    r.layers = {blip, tick};
    return r;
}};

SoundRecipeRegistration g_victory{[] {
    SynthRecipe r;
    r.name = "victory";
    r.length = 2.4;
    r.channels = 2;
    r.echo = {0.18, 0.3, 0.2};
    const double bpm = 150;
    auto lead = layer(Waveform::Square, 0.22);
    // The lead, harmony and bass patterns have eleven columns each and share the same timing
    // values, so they stay lined up: the fourth column brings C6, E5 with G5, and C3 together as a
    // C major chord. A column added to one has to be added to the others.
    lead.notes = pattern("C5 E5 G5 C6 - - - - - - -", bpm, 0.5, 0.92);
    lead.envelope = adsr(0.004, 0.1, 0.7, 0.35);
    lead.filter = lowPass(4200);
    lead.vibratoRate = 6;
    lead.vibratoDepth = 0.05;
    lead.pan = -0.2;
    auto harmony = layer(Waveform::Triangle, 0.3);
    harmony.notes = pattern("G4 C5 E5 E5+G5 - - - - - - -", bpm, 0.5, 0.92);
    harmony.envelope = adsr(0.004, 0.1, 0.7, 0.35);
    harmony.pan = 0.2;
    auto bass = layer(Waveform::Triangle, 0.45);
    bass.notes = pattern(". . . C3 - - - - - - -", bpm, 0.5, 0.92);
    bass.envelope = adsr(0.005, 0.2, 0.6, 0.35);
    auto sparkle = layer(Waveform::Sine, 0.12);
    // These notes are all C, E or G, so they fit over the held chord in whatever order they fall.
    sparkle.notes = pattern(". . . . G6 C7 E7 G7 C7 E7 G7 C8", bpm, 0.25, 0.8, 2.0);
    sparkle.envelope = adsr(0.002, 0.12, 0.0, 0.05);
    r.layers = {lead, harmony, bass, sparkle};
    return r;
}};

// A sad trombone: four falling notes through a closing filter.
SoundRecipeRegistration g_failure{[] {
    SynthRecipe r;
    r.name = "failure";
    r.length = 2.3;
    // Each note is a semitone below the one before and sags by 2%, and the last is held longer and
    // sags by 4%. The gaps between notes are 0.06 s, shorter than the 0.25 s release, so the notes
    // run into each other. The last release ends at 2.19 s, inside the 2.3 s length.
    auto horn = layer(Waveform::Saw, 0.4);
    horn.notes = {note(0.0, 0.32, noteFrequency("G4"), noteFrequency("G4") * 0.98),
                  note(0.38, 0.32, noteFrequency("F#4"), noteFrequency("F#4") * 0.98),
                  note(0.76, 0.32, noteFrequency("F4"), noteFrequency("F4") * 0.98),
                  note(1.14, 0.8, noteFrequency("E4"), noteFrequency("E4") * 0.96)};
    horn.envelope = adsr(0.03, 0.1, 0.8, 0.25);
    horn.vibratoRate = 5.5;
    horn.vibratoDepth = 0.15;
    horn.filter = lowPass(1800, 500, 1.4);
    auto low = layer(Waveform::Triangle, 0.3);
    // A copy of the horn's notes, so it has to come after they are set. Halving both the start and
    // the end frequency puts the copy an octave lower and keeps the same glide, without touching
    // the horn.
    low.notes = horn.notes;
    for (auto& n : low.notes)
        n.frequency /= 2, n.frequencyEnd /= 2;
    low.envelope = horn.envelope;
    r.layers = {horn, low};
    return r;
}};

SoundRecipeRegistration g_fireworks{[] {
    SynthRecipe r;
    r.name = "fireworks";
    r.length = 3.2;
    r.channels = 2;
    r.echo = {0.25, 0.35, 0.3};
    auto whistle = layer(Waveform::Sine, 0.22);
    // The whistle and the hiss end at 0.7 s and take 0.05 s to release, so they fall silent just
    // as the bang and the boom start at 0.75 s. Move all four together to change when the rocket
    // bursts.
    whistle.notes = {note(0.0, 0.7, 700, 2300)};
    whistle.envelope = adsr(0.05, 0.0, 1.0, 0.05);
    whistle.vibratoRate = 14;
    whistle.vibratoDepth = 0.3;
    whistle.pan = -0.3;
    auto hiss = layer(Waveform::Noise, 0.12);
    hiss.notes = {note(0.0, 0.7, 1)};
    hiss.envelope = adsr(0.1, 0.0, 1.0, 0.05);
    hiss.filter = highPass(2500);
    hiss.pan = -0.3;
    auto bang = layer(Waveform::Noise, 0.9);
    bang.seed = 5;
    bang.notes = {note(0.75, 1.2, 1)};
    bang.envelope = adsr(0.001, 1.2, 0.0, 0.1);
    bang.filter = lowPass(5000, 250, 0.8);
    auto boom = layer(Waveform::Sine, 0.8);
    boom.notes = {note(0.75, 0.5, 90, 38)};
    boom.envelope = adsr(0.001, 0.5, 0.0, 0.05);
    auto crackle = layer(Waveform::Noise, 0.45);
    crackle.seed = 11;
    // Uneven gaps make the crackle sound random, yet it is the same each time. The loop below
    // counts 17 entries, and its velocity drops by 0.04 per pop: the sixth, at 1.37 s, has 0.8 and
    // the last 0.36. The last pop comes at 2.5 s, which leaves 0.7 s for the echo to die away.
    const double times[] = {1.02, 1.09, 1.13, 1.21, 1.26, 1.37, 1.41, 1.52, 1.6,
                            1.63, 1.75, 1.86, 1.9,  2.04, 2.2,  2.31, 2.5};
    for (int i = 0; i < 17; ++i)
        crackle.notes.push_back(note(times[i], 0.006, 1, 0, 1.0 - 0.04 * i));
    crackle.envelope = adsr(0.0005, 0.008, 0.0, 0.01);
    crackle.filter = highPass(2500);
    crackle.pan = 0.4;
    r.layers = {whistle, hiss, bang, boom, crackle};
    return r;
}};

} // namespace
