/*
 * Finds the highest quality level that runs fast enough by timing real frames. The startup step
 * either reapplies a stored result or starts the Probe, whose lateUpdate() then times one level
 * after another from the lowest. When a level misses the budget or the last one is done, finish()
 * applies the choice and stores it with the driver name. Levels rise by one from 0, so an index
 * into the medians is also the level.
 */
#include "engine/render/quality_probe.h"

#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/user_settings.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/quality.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

namespace engine {

// Stops at the first level over budget even if a later one fits: medians of 5, 9, 20 and 12 ms
// give level 1. An empty list gives 0.
int QualityProbe::pick(const std::vector<double>& medianMs) {
    int best = 0;
    for (std::size_t i = 0; i < medianMs.size(); ++i) {
        if (medianMs[i] > budgetMs) break;
        best = static_cast<int>(i);
    }
    return best;
}

namespace {

std::string driverName() {
    const auto text = [](GLenum what) {
        // glGetString returns null on an error, and a std::string must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    return text(GL_VENDOR) + " / " + text(GL_RENDERER) + " / " + text(GL_VERSION);
}

// Steps up through the levels on real frames of whatever the game shows; draws nothing itself.
class Probe : public Subsystem {
public:
    explicit Probe(Engine& e) : engine_(e) {}

    void start(std::string driver) {
        driver_ = std::move(driver);
        running_ = true;
        level_ = 0;
        begin(level_);
    }

    void lateUpdate() override {
        if (!running_) return;
        // The probe's own level changes never write this key, so finding it set means the choice
        // came from elsewhere.
        if (UserSettings::get(QualitySettings::settingKey)) {
            running_ = false; // the player picked a level meanwhile: theirs stays, nothing is kept
            return;
        }
        const double ms = engine_.time().unscaledDeltaTime * 1000.0;
        // Frames 1 to 4 after a change are dropped, as rebuilding render targets would distort
        // them; the fifth is the first counted.
        if (++frames_ <= QualityProbe::settleFrames) return;
        samples_.push_back(ms);
        seconds_ += ms / 1000.0;
        // Only counted frames add to this time, so at least one sample exists below. At 10 ms a
        // frame a level takes about 30 samples; a single frame of 0.3 s or more is enough by
        // itself.
        if (seconds_ < QualityProbe::secondsPerLevel) return;
        std::vector<double> s = samples_;
        // The median shrugs off a few hitches that would pull an average up. With an even count it
        // is the upper of the middle two: index 2 of 4.
        std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
        medians_.push_back(s[s.size() / 2]);
        const int last = static_cast<int>(QualitySettings::levels().size()) - 1;
        // Higher levels cost more, so climbing ends at the first miss and at most one median, the
        // last, is over budget.
        if (medians_.back() > QualityProbe::budgetMs || level_ == last) return finish();
        begin(++level_);
    }

private:
    void begin(int level) {
        QualitySettings::setQualityLevel(level);
        frames_ = 0;
        seconds_ = 0.0;
        samples_.clear();
    }

    void finish() {
        running_ = false;
        const int chosen = QualityProbe::pick(medians_);
        std::string figures;
        for (std::size_t i = 0; i < medians_.size(); ++i) {
            char ms[32];
            std::snprintf(ms, sizeof ms, " %.1f ms", medians_[i]);
            figures += (i ? ", " : "") + QualitySettings::levels()[i].name + ms;
        }
        Log::info("Quality measured (" + figures +
                  "): " + QualitySettings::levels()[std::size_t(chosen)].name);
        QualitySettings::setQualityLevel(chosen);
        // Stored apart from the player's own key, so a measured level never passes for a choice
        // and blocks a new measurement after a driver change.
        UserSettings::set(QualityProbe::resultKey, chosen);
        UserSettings::set(QualityProbe::driverKey, driver_);
    }

    Engine& engine_;
    bool running_ = false;
    int level_ = 0;
    int frames_ = 0;
    double seconds_ = 0.0;
    std::vector<double> samples_, medians_;
    std::string driver_;
};

const SubsystemRegistration probeRegistration{"quality probe", SubsystemOrder::QualityProbe,
                                              [](Engine& e) { return std::make_unique<Probe>(e); }};

// After the "quality" step: the player's choice or --quality are in force by then.
const StartupRegistration probeStep{
    {"quality probe", 1, [](Engine& e, const LaunchOptions& o) {
         Renderer* r = e.subsystem<Renderer>();
         Probe* probe = e.subsystem<Probe>();
         // Has to come before driverName(), which needs a current GL context.
         if (!r || !r->drawing() || !probe) return true;
         if (o.has("--quality") || !o.script.empty() || o.frames || o.seconds > 0.0) return true;
         if (UserSettings::get(QualitySettings::settingKey)) return true;
         const std::string driver = driverName();
         const int last = static_cast<int>(QualitySettings::levels().size()) - 1;
         const int stored = UserSettings::getInt(QualityProbe::resultKey, -1);
         // The -1 for a missing result fails the range check, as does an index beyond the table. A
         // different driver string also leads to a new measurement.
         if (stored >= 0 && stored <= last &&
             UserSettings::getString(QualityProbe::driverKey, "") == driver) {
             QualitySettings::setQualityLevel(stored);
             return true;
         }
         probe->start(driver);
         return true;
     }}};

} // namespace
} // namespace engine
