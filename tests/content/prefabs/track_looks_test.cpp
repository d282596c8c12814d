// The track's looks: touching flat pieces become one run, a whole course is drawn with a
// few shared meshes however many pieces it has, and the looks add nothing physical.
#include "content/prefabs/track_builder.h"
#include "content/prefabs/track_looks.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Flat = track::Looks::Flat;

// One row of the table: the pieces handed to Looks and the runs expected back. A Flat is written
// as x0, x1, top, base.
struct RunCase {
    const char* what;
    std::vector<Flat> flats;
    std::vector<std::vector<float>> runs; // x0, x1 of each run's pieces, left to right
};

// Boils the runs down to plain numbers that can be compared with ==. Tops and bases are dropped
// here, so a change to either goes unnoticed by the tests that use it.
std::vector<std::vector<float>> spans(const track::Looks& looks) {
    std::vector<std::vector<float>> out;
    for (const auto& run : looks.runs()) {
        out.emplace_back();
        for (const Flat& f : run) {
            out.back().push_back(f.x0);
            out.back().push_back(f.x1);
        }
    }
    return out;
}

TEST(TrackLooks, TouchingPiecesAtOneHeightBecomeOneRun) {
    // The coordinates are whole numbers, so exact float comparison works. In the overlap row,
    // 0..20 and 15..30 share 15..20; the second piece must be cut to 20..30, so that no stretch is
    // covered twice.
    const RunCase cases[] = {
        {"touching, same top", {{0, 10, 0, -2}, {10, 30, 0, -2}}, {{0, 10, 10, 30}}},
        {"listed out of order", {{10, 30, 0, -2}, {0, 10, 0, -2}}, {{0, 10, 10, 30}}},
        {"a gap splits", {{0, 10, 0, -2}, {12, 30, 0, -2}}, {{0, 10}, {12, 30}}},
        {"a step splits", {{0, 10, 0, -2}, {10, 30, 1.5f, -2}}, {{0, 10}, {10, 30}}},
        {"an overlap goes on from the end", {{0, 20, 0, -2}, {15, 30, 0, -2}}, {{0, 20, 20, 30}}},
        {"a piece inside another adds nothing", {{0, 30, 0, -2}, {5, 10, 0, -4}}, {{0, 30}}},
        {"a lower piece under a higher one stays apart",
         {{0, 30, 0, -2}, {10, 20, -3, -4}},
         {{0, 30}, {10, 20}}},
    };
    for (const RunCase& c : cases) {
        track::Looks looks;
        looks.flats = c.flats;
        const auto got = spans(looks);
        EXPECT_EQ(got, c.runs) << c.what;
    }
}

// Needs its own test because spans() leaves the base out. The piece 5..10 vanishes into 0..30, but
// its base of -4 must replace the run's -2.
TEST(TrackLooks, AContainedPieceDeepensItsRunsBase) {
    track::Looks looks;
    looks.flats = {{0, 30, 0, -2}, {5, 10, 0, -4}};
    const auto runs = looks.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0][0].base, -4.0f);
}

class TrackLooksScene : public test::EngineFixture {
protected:
    // Lays `pieces` flat blocks and two ramps along 0..200 and dresses them.
    void build(int pieces, track::Surface surface, bool dressed = true) {
        // Tests call this more than once and compare the counts, so each load has to replace the
        // previous track rather than add to it.
        loadScene([pieces, surface, dressed](Scene&) {
            GameObject& root = createObject("Track");
            track::Style style;
            style.surface = surface;
            track::Looks looks;
            // The course is 200 long whatever the count: 1 piece covers it all, 12 pieces are
            // about 16.7 each. One piece's end and the next one's start come from the same
            // product, so they are equal to the last bit and truly touch.
            const float step = 200.0f / float(pieces);
            for (int i = 0; i < pieces; ++i)
                track::flat(root.transform(), step * float(i), step * float(i + 1), 0.0f, 2.0f, looks);
            track::slope(root.transform(), {40, 0}, {45, 1.5f}, 0.0f, looks);
            track::slope(root.transform(), {120, 0}, {126, 2.0f}, 0.0f, looks);
            if (dressed) track::dress(root.transform(), style, looks);
        });
    }
    // Adds up components over the objects of the engine, counting each one when an object carries
    // several.
    template <class T> int count() {
        int n = 0;
        engine->forEachObject([&](GameObject& go) { n += int(go.getComponents<T>().size()); });
        return n;
    }
};

TEST_F(TrackLooksScene, ACourseCostsTheSameDrawsHoweverManyPiecesItHas) {
    for (track::Surface s : {track::Surface::Dirt, track::Surface::Stone, track::Surface::Asphalt}) {
        build(1, s);
        const int one = count<MeshRenderer>();
        build(12, s);
        EXPECT_EQ(count<MeshRenderer>(), one) << "surface " << int(s);
        // Without this, a track that draws nothing would pass, as 0 equals 0.
        EXPECT_GT(one, 0);
    }
}

TEST_F(TrackLooksScene, LooksAddNoCollidersOrBodies) {
    build(3, track::Surface::Dirt, false);
    const int colliders = count<Collider>(), bodies = count<Rigidbody>();
    // Shows that flat() and slope() draw nothing themselves, so the renderers counted further down
    // come from dress().
    ASSERT_EQ(count<MeshRenderer>(), 0);
    build(3, track::Surface::Dirt);
    EXPECT_GT(count<MeshRenderer>(), 0);
    EXPECT_EQ(count<Collider>(), colliders);
    EXPECT_EQ(count<Rigidbody>(), bodies);
}

} // namespace
