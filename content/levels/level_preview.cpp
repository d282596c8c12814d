/*
 * Turns a level's pieces into a row of bar heights and shows them on its button. addTo builds the
 * bars once; onEnable then picks the mode's level file, fetches or computes its profile and
 * resizes the bars. courseProfile samples the course through surfaceAt, which answers for one
 * piece at one x. Profiles are kept in a map shared by all previews, while the bars belong to each
 * preview. A height of -1 means no surface and travels from the sampling to the hidden bar.
 */
#include "content/levels/level_preview.h"

#include "content/scenes/level_ui.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <algorithm>
#include <cstdio>
#include <map>

using namespace engine;

namespace levels {
namespace {

float num(const engine::Json& o, const char* field, float fallback) {
    auto it = o.find(field);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// Surface height of one piece at x, if it covers x.
std::optional<float> surfaceAt(const Piece& p, float x) {
    switch (p.kind) {
    case Piece::Kind::Ground:
        if (x >= p.from && x <= p.to) return p.top;
        break;
    case Piece::Kind::Ramp:
        if (x >= p.a.x && x <= p.b.x) return p.a.y + (p.b.y - p.a.y) * (x - p.a.x) / (p.b.x - p.a.x);
        break;
    case Piece::Kind::Kicker:
        if (x >= p.from && x <= p.from + p.length) return p.base + p.height * (x - p.from) / p.length;
        break;
    case Piece::Kind::Prop: {
        const auto& f = p.fields;
        const std::string& t = p.propType;
        float x0 = 0.0f, x1 = 0.0f, top = num(f, "top", 0.0f);
        if (t == "planks") {
            x0 = num(f, "from", 0.0f);
            x1 = num(f, "to", 0.0f);
        } else if (t == "container") {
            x0 = num(f, "x", 0.0f);
            x1 = x0 + num(f, "length", 6.0f);
            // Read again because a container without a "top" stands 2.6 high, not 0.
            top = num(f, "top", 2.6f);
        } else if (t == "containerRotate" || t == "rampDown") {
            x0 = num(f, "x", 0.0f);
            x1 = x0 + num(f, "length", 8.0f);
        } else if (t == "rampRotate" || t == "containerUp") {
            x0 = num(f, "x", 0.0f);
            x1 = x0 + num(f, "length", 6.0f);
        } else if (t == "platform") {
            const float r = num(f, "radius", 4.0f);
            x0 = num(f, "x", 0.0f) - r;
            x1 = x0 + 2.0f * r;
        } else {
            // Leaves the switch, so other prop types add no surface to the profile.
            break;
        }
        if (x >= x0 && x <= x1) return top;
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

std::vector<float> courseProfile(const LevelData& level, int columns) {
    // Clamped before the cast, since a negative count would become a huge size.
    std::vector<float> out(std::size_t(std::max(columns, 0)), -1.0f);
    if (columns <= 0) return out;
    const float x0 = level.start.x, x1 = level.finish.x + 10.0f;
    std::vector<std::optional<float>> ys(out.size());
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < columns; ++i) {
        // A single column samples the start, which avoids dividing by zero.
        const float x = columns == 1 ? x0 : x0 + (x1 - x0) * float(i) / float(columns - 1);
        // Where pieces overlap, the highest surface wins.
        for (const Piece& p : level.pieces)
            if (auto y = surfaceAt(p, x); y && (!ys[std::size_t(i)] || *y > *ys[std::size_t(i)]))
                ys[std::size_t(i)] = y;
        if (ys[std::size_t(i)]) {
            lo = std::min(lo, *ys[std::size_t(i)]);
            hi = std::max(hi, *ys[std::size_t(i)]);
        }
    }
    // A flat course still reads as a low strip of road, not as nothing.
    const float base = lo - 1.0f, span = std::max(hi - base, 3.0f);
    // The base lies 1 below the lowest sample, so ridden columns stay above 0: heights 0 to 4 give
    // 0.2 to 1, and a flat course gives 1/3.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (ys[i]) out[i] = (*ys[i] - base) / span;
    return out;
}

} // namespace levels

LevelPreview& LevelPreview::addTo(GameObject& button, int levelNumber) {
    GameObject& strip = levelui::element("Preview", button.transform(), {0.5f, 1.0f}, {0, -36}, {116, 24});
    auto& preview = strip.addComponent<LevelPreview>();
    preview.levelNumber = levelNumber;
    // 116 over 29 columns is 4 units each: a 3.5 wide bar and a 0.5 gap.
    const float w = 116.0f / float(kColumns);
    for (int i = 0; i < kColumns; ++i) {
        GameObject& bar =
            levelui::element("Bar" + std::to_string(i), strip.transform(), {0.0f, 0.0f},
                             {w * (float(i) + 0.5f), preview.height * 0.5f}, {w - 0.5f, preview.height});
        levelui::box(bar, {1.0f, 1.0f, 1.0f, 0.85f}, 0.0f).raycastTarget = false;
        preview.bars.emplace_back(&bar);
    }
    return preview;
}

void LevelPreview::onEnable() {
    const int stored = platform::PrefStore::getInt(SaveKeys::Mode);
    const int mode = stored == 0 || stored == 1 ? stored : 2; // other modes play the city set
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.json", levelNumber);
    const std::string path = levels::levelsFolder() + "/" + std::to_string(mode) + name;
    // The panel opens often; each file is read once.
    static std::map<std::string, std::vector<float>> profiles;
    auto it = profiles.find(path);
    if (it == profiles.end()) {
        std::string error;
        const auto level = levels::loadLevelFile(path, error);
        // A failed load is stored as an empty profile, so it isn't retried, and later edits to a
        // file already read don't show.
        it = profiles.emplace(path, level ? levels::courseProfile(*level, kColumns) : std::vector<float>())
                 .first;
    }
    const std::vector<float>& profile = it->second;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i]) continue;
        // An empty profile yields -1 for every bar, which hides the whole strip.
        const float h = i < profile.size() ? profile[i] : -1.0f;
        bars[i]->setActive(h >= 0.0f);
        if (h < 0.0f) continue;
        if (auto* rt = bars[i]->getComponent<RectTransform>()) {
            // The centre moves with the height to keep the bar's foot in place: 0.2 of 24 is 4.8
            // tall, centred at 2.4.
            rt->sizeDelta.y = std::max(1.0f, h * height);
            rt->anchoredPosition.y = rt->sizeDelta.y * 0.5f;
        }
    }
}
