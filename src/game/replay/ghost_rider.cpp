/*
 * Draws a recorded ride as see-through parts that follow a pose track. Each late update first
 * takes over a track made in the background, then ticks the ride clock, builds the parts once a
 * track is there, poses them at the clock's time and keeps the gap text up to date. Parts are
 * matched by index alone, so replay::bikeParts must give the template's parts in the order the
 * track holds them.
 */
#include "game/replay/ghost_rider.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/game_manager2.h"

using namespace engine;

namespace {

// The part's own colour washed towards a pale blue, drawn see-through (premultiplied, no
// depth write, after the solid scene), so the ghost reads as a ghost on every theme.
Material ghostMaterial(const Material& from) {
    Material m = from;
    const glm::vec3 tint{0.62f, 0.85f, 1.0f};
    // A white part keeps 45% of its red: 0.45 * 1.0 + 0.55 * 0.62 = 0.79.
    m.color = {glm::mix(glm::vec3(from.color), tint, 0.55f), GhostRider::kAlpha};
    m.emission = tint * 0.25f;
    m.setInt("_SrcBlend", 1);
    m.setInt("_DstBlend", 10);
    m.setInt("_ZWrite", 0);
    m.enableKeyword("_ALPHAPREMULTIPLY_ON");
    m.renderQueue = RenderQueue::Transparent;
    return m;
}

GameObject* templateNamed(const std::string& name) {
    GameManager2* gm = GameManager2::Instance.get();
    if (!gm) return nullptr;
    for (auto& b : gm->Bikes)
        if (b && b->name == name) return b.get();
    return nullptr;
}

} // namespace

void GhostRider::buildParts() {
    // Set before the lookup, so a missing bike is warned about once and not on every frame. parts_
    // then stays empty and nothing is drawn, while the gap text still works from the track's
    // times.
    built_ = true;
    GameObject* bike = templateNamed(track->bike);
    if (!bike) {
        Log::warning("Ghost: the level has no bike named '" + track->bike + "'; no ghost rides");
        return;
    }
    const std::vector<MeshRenderer*> looks = replay::bikeParts(*bike);
    if (looks.size() != track->parts)
        Log::warning("Ghost: the ride has " + std::to_string(track->parts) + " parts, the bike " +
                     std::to_string(looks.size()) + "; drawing the ones both have");
    const std::size_t n = std::min(looks.size(), track->parts);
    for (std::size_t i = 0; i < n; ++i) {
        GameObject& part = createObject("GhostPart", &transform());
        part.layer = looks[i]->gameObject().layer;
        // The scale is set only here; the late update changes just position and rotation.
        part.transform().setLocalScale(track->scales[i]);
        auto& r = part.addComponent<MeshRenderer>(looks[i]->mesh, ghostMaterial(looks[i]->material));
        r.castShadows = r.receiveShadows = false;
        parts_.emplace_back(&part);
    }
}

void GhostRider::showGap(const std::string& caption, double player, double ghost) {
    if (!gapLabel) return;
    const double gap = player - ghost;
    gapLabel->setText(caption + "   " + replay::gapText(player, ghost));
    // Ahead of the ghost in green, behind it in orange.
    gapLabel->color = gap <= 0.005 ? glm::vec4(0.45f, 1.0f, 0.55f, 1.0f) : glm::vec4(1.0f, 0.66f, 0.3f, 1.0f);
}

void GhostRider::onLateUpdate() {
    // Waiting zero seconds only polls, so a track still being made never holds up a frame. This
    // comes before the clock check, so the track is taken over even while the clock does not tick.
    if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // A copy, because get() on a shared future returns a reference into the state that the
        // next line lets go of. Clearing pending also makes the handover happen once.
        const Made made = pending.get();
        pending = {};
        if (onReady) onReady(*this, made);
    }
    // The clock ticks with or without a track, so a ghost that arrives late joins at the ride's
    // current time.
    if (!clock_.tick()) return;
    if (!started_) {
        started_ = true;
        // lastRide is static and outlives each ghost; without this the gaps of the ride before
        // would stay in it.
        lastRide = {};
    }
    if (!track) return;
    if (!built_) buildParts();
    const double t = clock_.seconds();
    // The ghost stays where its ride ended until the player's ride is over too, then goes.
    const bool shown = track->covers(t) || !clock_.finished();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i]) continue;
        parts_[i]->setActive(shown);
        const replay::PartPose p = track->poseAt(i, t);
        parts_[i]->transform().setPositionAndRotation(p.position + glm::vec3(0.0f, 0.0f, kBeside),
                                                      p.rotation);
    }
    if (clock_.newCheckpoint()) {
        const std::size_t k = std::size_t(clock_.checkpoints());
        // Checkpoints count from 1, the list from 0: the third checkpoint reads
        // checkpointSeconds[2]. One the recorded ride never reached has no entry and shows no gap.
        if (k >= 1 && k <= track->checkpointSeconds.size()) {
            lastRide.checkpoints.push_back(t - track->checkpointSeconds[k - 1]);
            showGap("Checkpoint " + std::to_string(k), t, track->checkpointSeconds[k - 1]);
            gapUntil_ = t + kGapShownSeconds;
        }
    }
    if (clock_.finishedNow() && track->finishSeconds) {
        lastRide.finish = t - *track->finishSeconds;
        showGap("Finish", t, *track->finishSeconds);
        // Cancels a checkpoint's pending clear. With a checkpoint at 58 s due to clear at 61 s and
        // a finish at 60 s, the finish gap stays.
        gapUntil_ = -1.0;
    }
    if (gapUntil_ >= 0.0 && t >= gapUntil_ && gapLabel) {
        gapLabel->setText("");
        gapUntil_ = -1.0;
    }
}

void GhostRider::onDestroy() {
    // The label is not one of the ghost's own parts, so its last text would otherwise stay behind.
    if (gapLabel) gapLabel->setText("");
}
