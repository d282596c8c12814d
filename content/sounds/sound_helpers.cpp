/*
 * Turns beats, note names and short token strings into the plain structs a recipe is made of.
 * Times given in beats become seconds here, so a recipe must pass the same bpm to its loop and to
 * its notes. The functions keep no state and return new values that the caller puts into layers.
 */
#include "content/sounds/sound_helpers.h"

#include <sstream>

using namespace engine;

namespace sounds {

SynthLayer layer(Waveform wave, double gain, double pan) {
    SynthLayer l;
    l.wave = wave;
    l.gain = gain;
    l.pan = pan;
    return l;
}

SynthRecipe musicLoop(const std::string& name, double bpm, int beats, double echoBeats, double echoFeedback,
                      double echoMix) {
    SynthRecipe r;
    r.name = name;
    r.channels = 2;
    r.loop = true;
    // For example, 32 beats at 120 bpm give 16 s. The bpm must not be zero, and nothing checks
    // that the layers fill this length.
    r.length = beats * 60.0 / bpm;
    r.echo = {echoBeats * 60.0 / bpm, echoFeedback, echoMix};
    return r;
}

std::vector<SynthNote> pattern(const std::string& steps, double bpm, double stepBeats, double gate,
                               double startBeat, double velocity) {
    const double beat = 60.0 / bpm;
    const double stepSeconds = stepBeats * beat;
    std::vector<SynthNote> out;
    // The notes of the latest token are out[lastFirst] onward, lastCount of them, so a hold
    // lengthens a whole chord.
    std::size_t lastFirst = 0, lastCount = 0;
    std::istringstream in(steps);
    std::string token;
    for (int i = 0; in >> token; ++i) {
        if (token == "-") {
            // The gate scales each held step too: "C4 - -" with one-second steps and gate 0.9
            // lasts 2.7 s.
            for (std::size_t k = lastFirst; k < lastFirst + lastCount; ++k)
                out[k].length += stepSeconds * gate;
            continue;
        }
        // Cleared before the rest check, so a "-" after a "." finds no notes and adds only
        // silence.
        lastCount = 0;
        if (token == ".") continue;
        lastFirst = out.size();
        std::istringstream chord(token);
        std::string name;
        while (std::getline(chord, name, '+')) {
            SynthNote n;
            // Computed from the token index, which also counts rests and holds, so rounding does
            // not build up along the pattern.
            n.start = (startBeat + i * stepBeats) * beat;
            n.length = stepSeconds * gate;
            n.frequency = noteFrequency(name);
            n.velocity = velocity;
            // A name without a positive frequency adds no note, yet its step still passes and
            // later notes keep their place.
            if (n.frequency > 0.0) out.push_back(n), ++lastCount;
        }
    }
    return out;
}

std::string repeat(const std::string& steps, int n) {
    std::string out;
    // The trailing space keeps tokens apart when callers join several results with +.
    for (int i = 0; i < n; ++i)
        out += steps + " ";
    return out;
}

std::vector<SynthNote> hits(const std::vector<double>& beats, double bpm, double length, double hz,
                            double hzEnd, double velocity) {
    std::vector<SynthNote> out;
    for (double b : beats) {
        SynthNote n;
        n.start = b * 60.0 / bpm;
        n.length = length;
        n.frequency = hz;
        n.frequencyEnd = hzEnd;
        n.velocity = velocity;
        out.push_back(n);
    }
    return out;
}

std::vector<double> beatsEvery(double every, double first, double last) {
    std::vector<double> out;
    // The small margin stops a rounded sum just under last from adding an extra beat. The step
    // must be positive, or the loop would not end.
    for (double b = first; b < last - 1e-9; b += every)
        out.push_back(b);
    return out;
}

Envelope adsr(double attack, double decay, double sustain, double release) {
    return Envelope{attack, decay, sustain, release};
}

SynthFilter lowPass(double cutoff, double cutoffEnd, double q) {
    return SynthFilter{FilterType::LowPass, cutoff, cutoffEnd, q};
}
SynthFilter highPass(double cutoff, double q) {
    return SynthFilter{FilterType::HighPass, cutoff, 0.0, q};
}
SynthFilter bandPass(double cutoff, double q) {
    return SynthFilter{FilterType::BandPass, cutoff, 0.0, q};
}

} // namespace sounds
