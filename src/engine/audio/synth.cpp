/*
 * Turns a recipe into samples. synthesize renders the notes of a layer into a mono scratch buffer,
 * filters that buffer, then pans it into the interleaved mix; echo, gain, peak scaling and a
 * one-shot's closing fade follow on the mix in that order. The helpers rely on the adjusted copy
 * of the recipe, whose rate is clamped and whose length is a whole number of samples. Noise and
 * start phases are hashed from the layer's seed, so no state passes from one call to the next.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The value depends only on seed and k, so a position that is rendered again gets the same noise.
// The result spans -1 (h = 0) to 1.
float hashNoise(std::uint32_t seed, std::uint64_t k) {
    std::uint32_t h =
        seed * 0x9E3779B1u ^ std::uint32_t(k) * 0x85EBCA77u ^ std::uint32_t(k >> 32) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h) / 2147483647.5f - 1.0f;
}

// Smooths the corner of a saw or square so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step of one sample, so only samples within one step
    // of the jump change. The correction climbs from -1 at t = 0 to 0 at t = dt, and from 0 at 1 -
    // dt towards 1 at the wrap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Waveform w, double phase, double dt, double duty) {
    switch (w) {
    case Waveform::Sine:
        return std::sin(kTwoPi * phase);
    case Waveform::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Waveform::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // The falling edge sits at duty, so the phase is shifted to put that edge at 0. With duty
        // 0.25, phase 0.1 becomes p2 = 0.85.
        double p2 = phase - duty;
        if (p2 < 0.0) p2 += 1.0;
        v -= polyBlep(p2, dt);
        return v;
    }
    case Waveform::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Waveform::Noise:
        return 0.0; // handled by the caller
    }
    return 0.0;
}

// Keeps a reference, so the envelope must outlive it. The level at note-off is worked out once:
// with attack 0.1 and a gate of 0.05 the release starts from 0.5, not from sustain, so a short
// note does not jump.
struct Envelope01 {
    const Envelope& e;
    double levelAtGate;
    Envelope01(const Envelope& env, double gate) : e(env), levelAtGate(held(env, gate)) {}
    static double held(const Envelope& e, double t) {
        if (e.attack > 0.0 && t < e.attack) return t / e.attack;
        const double td = t - std::max(0.0, e.attack);
        if (e.decay > 0.0 && td < e.decay) {
            const double x = 1.0 - td / e.decay;
            return e.sustain + (1.0 - e.sustain) * x * x;
        }
        return e.sustain;
    }
    double at(double t, double gate) const {
        if (t < gate) return held(e, t);
        if (e.release <= 0.0) return 0.0;
        const double x = 1.0 - (t - gate) / e.release;
        return x <= 0.0 ? 0.0 : levelAtGate * x * x;
    }
};

// Picks the nearest frequency with a whole number of cycles per loop, at least one: 440.3 Hz over
// 2 s is 880.6 cycles, rounded to 881, so 440.5 Hz. Zero stays zero, which keeps unused modulation
// off.
double roundToLoop(double hz, double loopSeconds) {
    if (loopSeconds <= 0.0 || hz <= 0.0) return hz;
    return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

// Adds to out, so overlapping notes of a layer sum. A drone runs for exactly one clip length at
// full envelope level; other notes last for gate plus release, and in a loop whatever passes the
// end carries on from sample 0.
void renderNote(const SynthRecipe& r, const SynthLayer& L, const SynthNote& note, bool drone,
                std::vector<float>& out) {
    const std::size_t N = out.size();
    const double rate = r.sampleRate;
    const double gate = std::max(0.0, note.length);
    const Envelope01 env(L.envelope, gate);
    const double total = drone ? double(N) / rate : gate + std::max(0.0, L.envelope.release);
    const std::size_t count = drone ? N : std::size_t(std::ceil(total * rate));
    const std::int64_t first = std::int64_t(std::llround(note.start * rate));
    const int voices = std::clamp(L.unison, 1, 16);
    const double voiceScale = 1.0 / std::sqrt(double(voices));
    double f1 = note.frequencyEnd > 0.0 ? note.frequencyEnd : note.frequency;
    double vibRate = L.vibratoRate, tremRate = L.tremoloRate;
    if (drone) {
        vibRate = roundToLoop(vibRate, r.length);
        tremRate = roundToLoop(tremRate, r.length);
    }

    for (int u = 0; u < voices; ++u) {
        // Voices spread evenly around the note: three voices at 10 cents give -10, 0 and 10. A
        // single voice must skip the division by voices - 1.
        const double spread = voices > 1 ? L.unisonCents * (2.0 * u / (voices - 1) - 1.0) : 0.0;
        double f0 = note.frequency * std::pow(2.0, spread / 1200.0);
        double fEnd = f1 * std::pow(2.0, spread / 1200.0);
        // fEnd is replaced too, which makes ratio 1: a drone has to end on the pitch it starts
        // with.
        if (drone) f0 = fEnd = roundToLoop(f0, r.length);
        const double sweepSamples = std::max(1.0, gate * rate);
        const double ratio =
            (f0 > 0.0 && fEnd > 0.0 && fEnd != f0) ? std::pow(fEnd / f0, 1.0 / sweepSamples) : 1.0;
        double freq = f0;
        double phase = u == 0 ? 0.0 : 0.5 * (hashNoise(L.seed + 101u * u, 7) + 1.0);
        const std::uint32_t noiseSeed = L.seed + 7919u * std::uint32_t(u);
        const std::int64_t n = std::int64_t(N);
        std::size_t i = 0;
        if (!r.loop && first < 0) i = std::size_t(-first);
        // C++ keeps the sign of a remainder, hence the second step: first = -100 with n = 1000
        // gives -100, then 900.
        std::int64_t idx = r.loop ? ((first + std::int64_t(i)) % n + n) % n : first + std::int64_t(i);
        const bool vibrato = L.vibratoDepth != 0.0 && vibRate > 0.0;
        const bool tremolo = L.tremoloDepth > 0.0 && tremRate > 0.0;
        const double duty = std::clamp(L.duty, 0.01, 0.99);
        const double scale = note.velocity * voiceScale;
        // Vibrato and tremolo move slowly: their factors are refreshed every few samples.
        constexpr std::size_t kControlEvery = 32;
        double vibFactor = 1.0, tremFactor = 1.0;
        for (; i < count; ++i, ++idx) {
            if (idx >= n) {
                if (!r.loop) break;
                idx = 0;
            }
            if ((vibrato || tremolo) && i % kControlEvery == 0) {
                // Time is taken from the position in the clip, not in the note, so a drone's
                // modulation fits the loop length its rates were rounded to.
                const double clipT = double(idx) / rate;
                if (vibrato)
                    vibFactor = std::exp2(L.vibratoDepth * std::sin(kTwoPi * vibRate * clipT) / 12.0);
                if (tremolo)
                    tremFactor = 1.0 - L.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremRate * clipT));
            }
            const double level = drone ? 1.0 : env.at(double(i) / rate, gate);
            double v;
            if (L.wave == Waveform::Noise) {
                // Samples share a k when noiseRate is below the sample rate: 4410 at 44100 holds a
                // value for 10 samples. Pitch, sweep and vibrato have no effect on noise.
                const std::uint64_t k =
                    L.noiseRate > 0.0 ? std::uint64_t(double(idx) * L.noiseRate / rate) : std::uint64_t(idx);
                v = hashNoise(noiseSeed, k);
            } else {
                const double step = freq * vibFactor / rate;
                // With a step above 0.5 the two correction zones of polyBlep would overlap.
                v = oscillator(L.wave, phase, std::min(0.5, step), duty);
                phase += step;
                if (phase >= 1.0) phase -= std::floor(phase);
            }
            out[std::size_t(idx)] += float(v * level * tremFactor * scale);
            if (double(i) < sweepSamples) freq *= ratio;
        }
    }
}

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
void applyFilter(const SynthRecipe& r, const SynthFilter& f, std::vector<float>& buf) {
    if (f.type == FilterType::None || buf.empty()) return;
    const double rate = r.sampleRate;
    // The tangent below grows without bound as the cutoff nears half the sample rate, so 0.45 is
    // the limit.
    const double c0 = std::clamp(f.cutoff, 10.0, 0.45 * rate);
    const double c1 = f.cutoffEnd > 0.0 ? std::clamp(f.cutoffEnd, 10.0, 0.45 * rate) : c0;
    const double k = 1.0 / std::max(0.1, f.resonance);
    const std::size_t N = buf.size();
    double ic1 = 0.0, ic2 = 0.0;
    double g = 0, a1 = 0, a2 = 0, a3 = 0;
    // In a loop the first pass only warms up ic1 and ic2. buf must stay unwritten until the last
    // pass, or the input would be filtered twice.
    const int passes = r.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool write = pass == passes - 1;
        for (std::size_t i = 0; i < N; ++i) {
            // A fixed cutoff needs its coefficients once; a sweep refreshes them every 16 samples.
            // The sweep is geometric, so 200 to 3200 Hz passes 800 halfway.
            if (i == 0 || (c1 != c0 && i % 16 == 0)) {
                const double cutoff = c0 * std::pow(c1 / c0, double(i) / double(N));
                g = std::tan(std::numbers::pi * cutoff / rate);
                a1 = 1.0 / (1.0 + g * (g + k));
                a2 = g * a1;
                a3 = g * a2;
            }
            const double v0 = buf[i];
            const double v3 = v0 - ic2;
            const double v1 = a1 * ic1 + a2 * v3;
            const double v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0 * v1 - ic1;
            ic2 = 2.0 * v2 - ic2;
            if (!write) continue;
            double y = v2;
            if (f.type == FilterType::HighPass)
                y = v0 - k * v1 - v2;
            else if (f.type == FilterType::BandPass)
                y = k * v1; // unit gain at the centre
            buf[i] = float(y);
        }
    }
}

void applyEcho(const SynthRecipe& r, std::vector<float>& out, int channels) {
    const auto& e = r.echo;
    if (e.delay <= 0.0 || e.mix <= 0.0) return;
    const std::size_t frames = out.size() / std::size_t(channels);
    const std::size_t d = std::max<std::size_t>(1, std::size_t(e.delay * r.sampleRate));
    const double fb = std::clamp(e.feedback, 0.0, 0.95);
    for (int c = 0; c < channels; ++c) {
        std::vector<double> line(d, 0.0);
        std::size_t pos = 0;
        const int passes = r.loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const bool write = pass == passes - 1;
            for (std::size_t i = 0; i < frames; ++i) {
                float& s = out[i * std::size_t(channels) + std::size_t(c)];
                const double delayed = line[pos];
                // The line takes the sample before the echo is mixed in, so mix does not alter the
                // feedback. With feedback 0.5 and mix 0.4, a click of 1 in a one-shot returns as
                // 0.4, 0.2, 0.1.
                line[pos] = s + fb * delayed;
                pos = (pos + 1) % d;
                if (write) s = float(s + e.mix * delayed);
            }
        }
    }
}

} // namespace

double midiFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double noteFrequency(const std::string& name) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2) return 0.0;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0.0;
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    if (i >= name.size()) return 0.0;
    // The octave: -1 to 9, written as one optional minus and one digit ("C-1", "A4").
    const std::string octave = name.substr(i);
    int oct = 0;
    // from_chars skips no blanks and end must reach the end of the text, so "A 4" and "A4x" give
    // 0.
    const auto [end, ec] = std::from_chars(octave.data(), octave.data() + octave.size(), oct);
    if (ec != std::errc() || end != octave.data() + octave.size()) return 0.0;
    if (oct < -1 || oct > 9) return 0.0;
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Cb4 gives 59, the B below.
    return midiFrequency(12.0 * (oct + 1) + semi);
}

AudioClipPtr synthesize(const SynthRecipe& r) {
    const int channels = r.channels == 2 ? 2 : 1;
    const int rate = std::clamp(r.sampleRate, 8000, 96000);
    SynthRecipe recipe = r;
    recipe.sampleRate = rate;
    const std::size_t N = std::size_t(std::max(1.0, std::round(std::clamp(r.length, 0.0, 600.0) * rate)));
    // Loop tuning divides by this length, so it must match the buffer exactly or whole cycles
    // would not close at the seam.
    recipe.length = double(N) / rate;

    std::vector<float> out(N * std::size_t(channels), 0.0f);
    std::vector<float> layerBuf(N);
    for (const SynthLayer& L : recipe.layers) {
        std::fill(layerBuf.begin(), layerBuf.end(), 0.0f);
        if (L.notes.empty()) {
            SynthNote n;
            n.start = L.start;
            n.length = L.length > 0.0 ? L.length : recipe.length - L.start;
            n.frequency = L.frequency;
            n.frequencyEnd = L.frequencyEnd;
            // Only an unswept tone that covers the loop from its start is a drone; the tolerance
            // absorbs rounding in the length. Any other tone keeps its envelope, and its release
            // wraps.
            const bool drone = recipe.loop && L.start <= 0.0 && n.length >= recipe.length - 1e-9 &&
                               (L.frequencyEnd <= 0.0 || L.frequencyEnd == L.frequency);
            renderNote(recipe, L, n, drone, layerBuf);
        } else {
            for (const SynthNote& n : L.notes)
                renderNote(recipe, L, n, false, layerBuf);
        }
        applyFilter(recipe, L.filter, layerBuf);
        const double pan = std::clamp(L.pan, -1.0, 1.0);
        // Pan only lowers the far side: 0.5 gives the left half the gain and the right all of it.
        // Mono ignores pan.
        const float gl = float(L.gain * (channels == 2 ? std::min(1.0, 1.0 - pan) : 1.0));
        const float gr = float(L.gain * std::min(1.0, 1.0 + pan));
        for (std::size_t i = 0; i < N; ++i) {
            if (channels == 1) {
                out[i] += gl * layerBuf[i];
            } else {
                out[2 * i] += gl * layerBuf[i];
                out[2 * i + 1] += gr * layerBuf[i];
            }
        }
    }
    applyEcho(recipe, out, channels);

    float peak = 0.0f;
    for (float& s : out) {
        s *= float(recipe.gain);
        // An infinite sample would make the peak infinite, and the scaling below would then
        // silence the clip.
        if (!std::isfinite(s)) s = 0.0f;
        peak = std::max(peak, std::fabs(s));
    }
    constexpr float kCeiling = 0.98f;
    if (peak > kCeiling)
        for (float& s : out)
            s *= kCeiling / peak;
    if (!recipe.loop) {
        // A short fade so a one-shot never ends on a click.
        const std::size_t fade = std::min(N, std::size_t(0.004 * rate));
        // i counts back from the last frame, which gets gain 0; at 44100 Hz the ramp covers 176
        // frames. In a loop it would leave a dip at the seam.
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            for (int c = 0; c < channels; ++c)
                out[(N - 1 - i) * std::size_t(channels) + std::size_t(c)] *= g;
        }
    }
    return std::make_shared<AudioClip>(recipe.name, channels, rate, std::move(out));
}

} // namespace engine
