#pragma once
// Small helpers for writing sound recipes in content: note patterns on a beat grid and
// drum hits, so a tune reads like a tracker line.
#include "engine/audio/synth.h"

#include <string>
#include <vector>

namespace sounds {

// One token per step of `stepBeats`: "C4" starts a note, "C4+E4+G4" a chord, "-" holds the
// last one a step longer, "." is a rest. gate is the held fraction of each note's steps.
std::vector<engine::SynthNote> pattern(const std::string& steps, double bpm, double stepBeats,
                                       double gate = 0.9, double startBeat = 0.0, double velocity = 1.0);
// The same token string repeated n times.
std::string repeat(const std::string& steps, int n);
// Short hits at the given beats, each sweeping from hz to hzEnd over length seconds.
std::vector<engine::SynthNote> hits(const std::vector<double>& beats, double bpm, double length, double hz,
                                    double hzEnd = 0.0, double velocity = 1.0);
// Every beat from first to last (exclusive) in steps of `every`.
std::vector<double> beatsEvery(double every, double first, double last);

// A layer of one waveform at a gain, placed left (-1) to right (+1).
engine::SynthLayer layer(engine::Waveform wave, double gain, double pan = 0.0);
// A stereo music loop `beats` long at `bpm`, with an echo `echoBeats` behind.
engine::SynthRecipe musicLoop(const std::string& name, double bpm, int beats, double echoBeats,
                              double echoFeedback, double echoMix);

engine::Envelope adsr(double attack, double decay, double sustain, double release);
engine::SynthFilter lowPass(double cutoff, double cutoffEnd = 0.0, double q = 0.707);
engine::SynthFilter highPass(double cutoff, double q = 0.707);
engine::SynthFilter bandPass(double cutoff, double q = 1.0);

} // namespace sounds
