/*
 * Converts recipes to JSON and back. Reading goes from the file through the root object down to
 * layers, notes, envelopes and filters, with a new Reader and a longer path at each level. These
 * readers share one error string: empty means success, and the first failure turns the later reads
 * into no-ops, so the code need not check after each field. Absent keys leave the struct's value
 * alone and unknown keys are ignored. The caller's recipe is replaced only once the whole document
 * has passed.
 */
#include "engine/audio/synth_json.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// These spellings must match the comparisons in readLayer, which also starts from this name when
// the key is absent. A new waveform has to be added in both places.
const char* waveName(Waveform w) {
    switch (w) {
    case Waveform::Sine:
        return "sine";
    case Waveform::Square:
        return "square";
    case Waveform::Saw:
        return "saw";
    case Waveform::Triangle:
        return "triangle";
    case Waveform::Noise:
        return "noise";
    }
    return "sine";
}

const char* filterName(FilterType f) {
    switch (f) {
    case FilterType::None:
        return "none";
    case FilterType::LowPass:
        return "lowpass";
    case FilterType::HighPass:
        return "highpass";
    case FilterType::BandPass:
        return "bandpass";
    }
    return "none";
}

// Reads fields of one object, collecting the first error with its path.
class Reader {
public:
    // The JSON value and the error string are held by reference, so both must outlive the reader.
    // If error already holds text, the reader does nothing.
    Reader(const json& j, std::string path, std::string& error)
        : j_(j), path_(std::move(path)), error_(error) {
        if (!j_.is_object()) fail("", "expected an object");
    }
    bool ok() const { return error_.empty(); }
    // Only the first failure is kept, since later ones may just follow from it. An empty field
    // blames the object itself, and at the root that leaves no prefix.
    void fail(const std::string& field, const std::string& why) {
        if (!error_.empty()) return;
        std::string where = path_;
        if (!field.empty()) where += (where.empty() ? "" : ".") + field;
        error_ = (where.empty() ? "" : where + ": ") + why;
    }
    // v comes in holding the default and changes only when the value passes; both bounds are
    // allowed. The contains test has to come first because a const json may not be indexed by a
    // missing key. NaN compares false with both bounds, hence the separate finite test.
    void number(const char* key, double& v, double lo, double hi) {
        if (!ok() || !j_.contains(key)) return;
        const json& x = j_[key];
        if (!x.is_number()) return fail(key, "expected a number");
        const double d = x.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return fail(key, "must be between " + fmt(lo) + " and " + fmt(hi));
        v = d;
    }
    // Goes through number, so the range is checked before the cast to int. 2.0 is accepted as 2,
    // while 1.5 fails and leaves v as it was.
    void integer(const char* key, int& v, int lo, int hi) {
        double d = v;
        number(key, d, lo, hi);
        if (ok() && j_.contains(key) && d != std::floor(d)) return fail(key, "expected a whole number");
        v = int(d);
    }
    void boolean(const char* key, bool& v) {
        if (!ok() || !j_.contains(key)) return;
        if (!j_[key].is_boolean()) return fail(key, "expected true or false");
        v = j_[key].get<bool>();
    }
    void text(const char* key, std::string& v) {
        if (!ok() || !j_.contains(key)) return;
        if (!j_[key].is_string()) return fail(key, "expected a string");
        v = j_[key].get<std::string>();
    }
    // Null means absent or an earlier error, so callers then skip the nested object. The pointer
    // leads into the document and lives no longer than it does.
    const json* child(const char* key) const { return ok() && j_.contains(key) ? &j_[key] : nullptr; }
    std::string path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

private:
    // A stream prints 0.95 where std::to_string would print 0.950000. It keeps six significant
    // digits, so very large bounds appear rounded.
    static std::string fmt(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    const json& j_;
    std::string path_;
    std::string& error_;
};

void readEnvelope(const json& j, const std::string& path, Envelope& e, std::string& error) {
    Reader r(j, path, error);
    r.number("attack", e.attack, 0, 60);
    r.number("decay", e.decay, 0, 60);
    r.number("sustain", e.sustain, 0, 1);
    r.number("release", e.release, 0, 60);
}

void readFilter(const json& j, const std::string& path, SynthFilter& f, std::string& error) {
    Reader r(j, path, error);
    // Starting from the current type's name lets an absent key run through the same comparisons
    // and come out unchanged.
    std::string type = filterName(f.type);
    r.text("type", type);
    if (type == "none")
        f.type = FilterType::None;
    else if (type == "lowpass")
        f.type = FilterType::LowPass;
    else if (type == "highpass")
        f.type = FilterType::HighPass;
    else if (type == "bandpass")
        f.type = FilterType::BandPass;
    else
        r.fail("type", "unknown filter '" + type + "' (none, lowpass, highpass, bandpass)");
    // The lower bounds for cutoff and resonance equal the floors in applyFilter. The upper cutoff
    // bound can exceed what the sample rate allows, and applyFilter then clamps it.
    r.number("cutoff", f.cutoff, 10, 48000);
    r.number("cutoffEnd", f.cutoffEnd, 0, 48000);
    r.number("resonance", f.resonance, 0.1, 30);
}

void readNote(const json& j, const std::string& path, SynthNote& n, std::string& error) {
    Reader r(j, path, error);
    // A note may start before the clip, unlike a layer: a loop wraps it to the end, a one-shot
    // drops the part before 0.
    r.number("start", n.start, -600, 600);
    r.number("length", n.length, 0, 600);
    r.number("frequency", n.frequency, 0, 24000);
    r.number("frequencyEnd", n.frequencyEnd, 0, 24000);
    r.number("velocity", n.velocity, 0, 4);
    std::string name;
    r.text("note", name);
    // Read after "frequency", so the name wins when both are given. An empty name counts as
    // absent.
    if (r.ok() && !name.empty()) {
        n.frequency = noteFrequency(name);
        if (n.frequency <= 0.0) r.fail("note", "unknown note '" + name + "' (like A4, C#3, Eb5)");
    }
}

void readLayer(const json& j, const std::string& path, SynthLayer& L, std::string& error) {
    Reader r(j, path, error);
    std::string wave = waveName(L.wave);
    r.text("wave", wave);
    if (wave == "sine")
        L.wave = Waveform::Sine;
    else if (wave == "square")
        L.wave = Waveform::Square;
    else if (wave == "saw")
        L.wave = Waveform::Saw;
    else if (wave == "triangle")
        L.wave = Waveform::Triangle;
    else if (wave == "noise")
        L.wave = Waveform::Noise;
    else
        r.fail("wave", "unknown waveform '" + wave + "' (sine, square, saw, triangle, noise)");
    r.number("gain", L.gain, 0, 16);
    r.number("pan", L.pan, -1, 1);
    r.number("frequency", L.frequency, 0, 24000);
    r.number("frequencyEnd", L.frequencyEnd, 0, 24000);
    r.number("start", L.start, 0, 600);
    r.number("length", L.length, 0, 600);
    r.number("duty", L.duty, 0.01, 0.99);
    r.integer("unison", L.unison, 1, 16);
    r.number("unisonCents", L.unisonCents, 0, 1200);
    r.number("vibratoRate", L.vibratoRate, 0, 100);
    r.number("vibratoDepth", L.vibratoDepth, 0, 24);
    r.number("tremoloRate", L.tremoloRate, 0, 1000);
    r.number("tremoloDepth", L.tremoloDepth, 0, 1);
    r.number("noiseRate", L.noiseRate, 0, 96000);
    // A double holds any 32-bit value exactly, and the range check keeps the cast back defined. A
    // fraction is dropped: 7.9 becomes 7.
    double seed = L.seed;
    r.number("seed", seed, 0, 4294967295.0);
    L.seed = std::uint32_t(seed);
    if (const json* e = r.child("envelope")) readEnvelope(*e, r.path("envelope"), L.envelope, error);
    if (const json* f = r.child("filter")) readFilter(*f, r.path("filter"), L.filter, error);
    if (const json* ns = r.child("notes")) {
        if (!ns->is_array()) return r.fail("notes", "expected a list");
        // Stops at the first bad note. That note is still appended, but the error makes
        // recipeFromJson discard the whole recipe.
        for (std::size_t i = 0; i < ns->size() && error.empty(); ++i) {
            SynthNote n;
            readNote((*ns)[i], r.path("notes[" + std::to_string(i) + "]"), n, error);
            L.notes.push_back(n);
        }
    }
}

} // namespace

// Writes defaults too, so the output does not depend on them later. Notes are stored by frequency
// only, as the struct keeps no note names.
json recipeToJson(const SynthRecipe& r) {
    json layers = json::array();
    for (const SynthLayer& L : r.layers) {
        // An explicit array makes a layer without notes write [], where a default json would write
        // null and fail the list check in readLayer.
        json notes = json::array();
        for (const SynthNote& n : L.notes)
            notes.push_back({{"start", n.start},
                             {"length", n.length},
                             {"frequency", n.frequency},
                             {"frequencyEnd", n.frequencyEnd},
                             {"velocity", n.velocity}});
        layers.push_back({{"wave", waveName(L.wave)},
                          {"gain", L.gain},
                          {"pan", L.pan},
                          {"frequency", L.frequency},
                          {"frequencyEnd", L.frequencyEnd},
                          {"start", L.start},
                          {"length", L.length},
                          {"notes", notes},
                          {"duty", L.duty},
                          {"unison", L.unison},
                          {"unisonCents", L.unisonCents},
                          {"vibratoRate", L.vibratoRate},
                          {"vibratoDepth", L.vibratoDepth},
                          {"tremoloRate", L.tremoloRate},
                          {"tremoloDepth", L.tremoloDepth},
                          {"noiseRate", L.noiseRate},
                          {"seed", L.seed},
                          {"envelope",
                           {{"attack", L.envelope.attack},
                            {"decay", L.envelope.decay},
                            {"sustain", L.envelope.sustain},
                            {"release", L.envelope.release}}},
                          {"filter",
                           {{"type", filterName(L.filter.type)},
                            {"cutoff", L.filter.cutoff},
                            {"cutoffEnd", L.filter.cutoffEnd},
                            {"resonance", L.filter.resonance}}}});
    }
    return {{"name", r.name},
            {"sampleRate", r.sampleRate},
            {"channels", r.channels},
            {"length", r.length},
            {"loop", r.loop},
            {"gain", r.gain},
            {"echo", {{"delay", r.echo.delay}, {"feedback", r.echo.feedback}, {"mix", r.echo.mix}}},
            {"layers", layers}};
}

bool recipeFromJson(const json& j, SynthRecipe& out, std::string& error) {
    // Text left from an earlier call would make the readers below skip everything.
    error.clear();
    SynthRecipe r;
    Reader rd(j, "", error);
    rd.text("name", r.name);
    rd.integer("sampleRate", r.sampleRate, 8000, 96000);
    rd.integer("channels", r.channels, 1, 2);
    rd.number("length", r.length, 0.001, 600);
    rd.boolean("loop", r.loop);
    rd.number("gain", r.gain, 0, 16);
    if (const json* e = rd.child("echo")) {
        Reader er(*e, "echo", error);
        er.number("delay", r.echo.delay, 0, 10);
        er.number("feedback", r.echo.feedback, 0, 0.95);
        er.number("mix", r.echo.mix, 0, 1);
    }
    if (const json* ls = rd.child("layers")) {
        if (!ls->is_array()) rd.fail("layers", "expected a list");
        // The error test comes before size(), so a "layers" value that is not a list is never
        // walked. Without layers the recipe is valid and silent.
        for (std::size_t i = 0; error.empty() && i < ls->size(); ++i) {
            SynthLayer L;
            readLayer((*ls)[i], "layers[" + std::to_string(i) + "]", L, error);
            r.layers.push_back(std::move(L));
        }
    }
    if (!error.empty()) return false;
    out = std::move(r);
    return true;
}

bool loadRecipeFile(const std::string& path, SynthRecipe& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The false turns exceptions off, so bad syntax or an empty file comes back as a discarded
    // value and is reported like other errors.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!recipeFromJson(j, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace engine
