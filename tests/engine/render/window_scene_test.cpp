// Drawing for real, on the desktop GL 3.3 core context and on the ES 3.0 context: a lit
// box, a see-through box in front of an opaque one, the sky and a particle burst, read
// back from the PNG screenshot pixel by pixel. Skips when no display can be opened.
#include "engine/backend/internal/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/render_hooks.h"
#include "engine/render/render_settings.h"
#include "engine/script/scenario.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class WindowScene : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        QualitySettings::setQualityLevel(3);
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        o.gles = GetParam();
        o.vsync = false;
        o.hidden = true;
        std::string error;
        auto backend = SdlBackend::create(o, error);
        if (!backend) GTEST_SKIP() << "no display for windowed tests: " << error;
        engine = std::make_unique<Engine>(std::move(backend));
        renderer = engine->subsystem<Renderer>();
        ASSERT_TRUE(renderer && renderer->drawing());
    }
    void TearDown() override {
        engine.reset();
        RenderSettings::reset();
        QualitySettings::setQualityLevel(QualitySettings::defaultLevel);
    }

    // The main camera, at (0, 1, 0) looking along +z.
    void addMainCamera() {
        GameObject& cam = createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 1, 0});
        camera = &cam.addComponent<Camera>();
    }

    // The fixture scene: camera at the origin looking along +z.
    void buildScene() {
        RenderSettings::skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));
        RenderSettings::skybox->setFloat("_CloudCover", 0.0f); // a clean gradient to sample
        addMainCamera();
        GameObject& sun = createObject("Sun");
        sun.transform().setEulerAngles({40, 30, 0}); // down and away from the camera
        sun.addComponent<Light>().shadows = LightShadows::None;

        GameObject& lit = createPrimitive(PrimitiveType::Box, "LitBox", {0.9f, 0.1f, 0.1f, 1}); // left
        lit.transform().setPosition({-2.2f, 0.5f, 8});
        lit.transform().setEulerAngles({0, 45, 0});
        GameObject& back =
            createPrimitive(PrimitiveType::Box, "Opaque", {0.1f, 0.1f, 0.9f, 1}); // right, behind
        back.transform().setPosition({2, 0.5f, 10});
        back.transform().setLocalScale({2, 2, 1});
        GameObject& glass =
            createPrimitive(PrimitiveType::Box, "SeeThrough", {0.1f, 0.9f, 0.1f, 125.0f / 255});
        glass.transform().setPosition({1.5f, 0.5f, 7});
        auto& m = glass.getComponent<MeshRenderer>()->material;
        m.setFloat("_SrcBlend", 1);
        m.setFloat("_DstBlend", 10);
        m.setFloat("_ZWrite", 0);
        m.enableKeyword("_ALPHAPREMULTIPLY_ON");
        m.renderQueue = 3000;

        GameObject& fx = createObject("Burst");
        fx.transform().setPosition({0, 3.2f, 10});
        auto& ps = fx.addComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.bursts = {{0.0f, 60}};
        ps.startSpeed = {0, 0};
        ps.shape = EmitShape::Point;
        ps.startSize = {1.2f, 1.2f};
        ps.startLifetime = {10, 10};
        ps.startColor = ps.startColor2 = {1.0f, 0.1f, 1.0f, 1.0f};
        ps.endColor = {1, 1, 1, 1};
    }

    // Camera at (0, 1, 0) looking along +z, a sun nearly straight down (slightly along +z)
    // with full-strength shadows, a grey ground and a blue box floating at `boxAt`.
    Light& buildShadowScene(glm::vec3 boxAt) {
        addMainCamera();
        GameObject& sun = createObject("Sun");
        sun.transform().setEulerAngles({80, 0, 0});
        auto& light = sun.addComponent<Light>();
        light.shadowStrength = 1.0f;
        createPrimitive(PrimitiveType::Plane, "Ground", {0.6f, 0.6f, 0.6f, 1})
            .transform()
            .setLocalScale({4, 1, 4});
        createPrimitive(PrimitiveType::Box, "Floating", {0.2f, 0.2f, 0.9f, 1}).transform().setPosition(boxAt);
        return light;
    }

    // The floating box of the shadow scene.
    GameObject* floating() {
        for (GameObject* go : engine->activeScene().roots())
            if (go->name == "Floating") return go;
        return nullptr;
    }

    // A unit box moved `dx` along x: a twin that shows where it is drawn.
    static std::shared_ptr<Mesh> boxMovedBy(float dx) {
        auto m = Mesh::box();
        for (Vertex& v : m->vertices)
            v.position.x += dx;
        return m;
    }

    // The colour of the last frame (readPixels rows, bottom-up) where `world` shows.
    Rgb shown(const std::vector<std::uint8_t>& px, glm::vec3 world) {
        const glm::vec3 v = camera->worldToViewportPoint(world, 320.0f / 240.0f);
        const auto* p =
            &px[(static_cast<std::size_t>(v.y * 240) * 320 + static_cast<std::size_t>(v.x * 320)) * 4];
        return {p[0], p[1], p[2]};
    }

    Rgb at(const std::vector<unsigned char>& png, int w, int h, glm::vec3 world) {
        const glm::vec3 v =
            camera->worldToViewportPoint(world, static_cast<float>(w) / static_cast<float>(h));
        const int x = std::clamp(static_cast<int>(v.x * static_cast<float>(w)), 0, w - 1);
        const int y =
            std::clamp(static_cast<int>((1.0f - v.y) * static_cast<float>(h)), 0, h - 1); // PNG rows top-down
        const unsigned char* p =
            &png[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                 4];
        return {p[0], p[1], p[2]};
    }

    // A picture file of this context's own: CTest runs the GL and the ES cases at the same
    // time, so one file for both lets one case read or remove what the other is writing.
    std::string outFile(const std::string& stem) const {
        return std::string(FLIP_TEST_BIN_DIR) + "/" + stem + (GetParam() ? "_es" : "_gl") + ".png";
    }

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_P(WindowScene, FixtureScenePixelsShowEachPart) {
    buildScene();
    engine->run(5);
    const std::string file = outFile("render_fixture");
    std::string why;
    ASSERT_TRUE(renderer->screenshot(file, why)) << why;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << file;
    std::vector<unsigned char> png(data,
                                   data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    // Sky: blue above the horizon, brighter towards it.
    const Rgb high = at(png, w, h, {0, 60, 40});
    const Rgb horizon = at(png, w, h, {-30, 2, 200});
    EXPECT_GT(high.b, high.r + 60) << high.r << "," << high.g << "," << high.b;
    EXPECT_GT(horizon.r + horizon.g, high.r + high.g);

    // Lit box: red, and its two visible faces are lit differently.
    const Rgb faceA = at(png, w, h, {-2.2f - 0.2f, 0.5f, 8 - 0.2f - 0.14f});
    const Rgb faceB = at(png, w, h, {-2.2f + 0.2f, 0.5f, 8 - 0.2f - 0.14f});
    for (const Rgb& f : {faceA, faceB})
        EXPECT_GT(f.r, f.g + 40) << f.r << "," << f.g << "," << f.b;
    EXPECT_GT(std::abs(faceA.r - faceB.r), 15) << faceA.r << " vs " << faceB.r;

    // The opaque blue box shows through the green see-through box, and is pure blue beside it.
    const Rgb mixed = at(png, w, h, {1.5f, 0.5f, 6.5f});
    const Rgb bare = at(png, w, h, {1.2f, 1.2f, 9.5f});
    EXPECT_GT(mixed.g, 60) << mixed.r << "," << mixed.g << "," << mixed.b;
    EXPECT_GT(mixed.b, 50) << mixed.r << "," << mixed.g << "," << mixed.b;
    EXPECT_GT(bare.b, bare.g + 60) << bare.r << "," << bare.g << "," << bare.b;

    // The burst: magenta where no scene colour is magenta.
    const Rgb burst = at(png, w, h, {0, 3.2f, 10});
    EXPECT_GT(burst.r, 200);
    EXPECT_GT(burst.b, 200);
    EXPECT_LT(burst.g, 120);
}

// The sky cube is drawn once and kept in the disk cache; a later start uploads the kept cube
// and shows the very same sky, and a damaged file is simply baked again.
TEST_P(WindowScene, SkyBakedOnceIsReadBackFromTheDiskCache) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("flipride_sky_cache_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    struct OwnCache { // this test's own cache folder, whatever the test run set
        std::string saved;
        bool had;
        explicit OwnCache(const fs::path& d) : had(std::getenv("FLIPRIDE_CACHE_DIR") != nullptr) {
            if (had) saved = std::getenv("FLIPRIDE_CACHE_DIR");
            setenv("FLIPRIDE_CACHE_DIR", d.c_str(), 1);
        }
        ~OwnCache() {
            if (had)
                setenv("FLIPRIDE_CACHE_DIR", saved.c_str(), 1);
            else
                unsetenv("FLIPRIDE_CACHE_DIR");
        }
    } own(dir);
    // The sky at a few points above and along the horizon (nothing else is drawn there).
    auto frame = [this] {
        buildScene();
        engine->run(1);
        const std::string file = outFile("render_sky_cache");
        std::string why;
        EXPECT_TRUE(renderer->screenshot(file, why)) << why;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        std::vector<int> sky;
        if (!data) return sky;
        const std::vector<unsigned char> png(data, data + std::size_t(w) * std::size_t(h) * 4);
        stbi_image_free(data);
        for (glm::vec3 p :
             {glm::vec3(0, 60, 40), glm::vec3(-30, 2, 200), glm::vec3(-20, 30, 60), glm::vec3(-40, 5, 60)}) {
            const Rgb c = at(png, w, h, p);
            sky.insert(sky.end(), {c.r, c.g, c.b});
        }
        return sky;
    };
    auto skyFiles = [&dir] {
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind("sky-", 0) == 0) found.push_back(it->path());
        return found;
    };
    const std::vector<int> baked = frame();
    ASSERT_EQ(baked.size(), 12u);
    const auto files = skyFiles();
    ASSERT_EQ(files.size(), 1u);
    const auto written = fs::last_write_time(files[0]);

    engine.reset();
    SetUp();
    EXPECT_EQ(frame(), baked);
    EXPECT_EQ(fs::last_write_time(files[0]), written); // read, not baked and written again

    std::ofstream(files[0], std::ios::trunc) << "damaged";
    engine.reset();
    SetUp();
    EXPECT_EQ(frame(), baked);
    EXPECT_GT(fs::file_size(files[0]), 6u * 256 * 256 * 4);
    fs::remove_all(dir);
}

TEST_P(WindowScene, QualityLevelChangesRenderScaleAndSamples) {
    buildScene();
    QualitySettings::setQualityLevel(0);
    engine->run(1);
    EXPECT_EQ(renderer->sceneSize(), glm::ivec2(160, 120));
    EXPECT_EQ(renderer->msaaSamples(), 0);
    EXPECT_EQ(renderer->shadowMapSize(), 0);
    QualitySettings::setQualityLevel(4);
    engine->run(1);
    EXPECT_EQ(renderer->sceneSize(), glm::ivec2(320, 240));
    EXPECT_GT(renderer->msaaSamples(), 0);
    EXPECT_EQ(renderer->shadowMapSize(), 2048);
    EXPECT_GT(renderer->drawCalls(), 4);
}

// An overlay pass of a test's own: notes its order and the size it was given.
struct NotedPass : Subsystem, OverlayPass {
    NotedPass(int order, std::vector<std::pair<int, glm::ivec2>>& seen) : order(order), seen(seen) {}
    int overlayOrder() const override { return order; }
    void drawOverlay(glm::ivec2 size) override { seen.push_back({order, size}); }
    int order;
    std::vector<std::pair<int, glm::ivec2>>& seen;
};

TEST_P(WindowScene, OverlayPassesRunInOrderAndScenarioScreenshotsWrite) {
    buildScene();
    std::vector<std::pair<int, glm::ivec2>> seen;
    engine->addSubsystem(std::make_unique<NotedPass>(950, seen)); // above the ads
    engine->addSubsystem(std::make_unique<NotedPass>(-5, seen));  // under the UI
    engine->run(1);
    const std::vector<std::pair<int, glm::ivec2>> expected{{-5, {320, 240}}, {950, {320, 240}}};
    EXPECT_EQ(seen, expected);

    const std::string file = outFile("render_scenario_shot");
    std::filesystem::remove(file);
    std::string why;
    ScenarioScreenshots* shots = engine->subsystem<ScenarioScreenshots>();
    ASSERT_NE(shots, nullptr);
    EXPECT_TRUE(shots->scriptScreenshot(file, why)) << why;
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_P(WindowScene, CamerasDrawInDepthOrderAndRenderPoseMovesBodies) {
    buildScene();
    // A second camera drawn later over the right half, clearing to yellow.
    GameObject& second = createObject("Inset");
    second.transform().setPosition({0, 500, 0}); // sees nothing but its clear colour
    auto& inset = second.addComponent<Camera>();
    inset.depth = 5;
    inset.clearFlags = CameraClear::SolidColor;
    inset.backgroundColor = {1, 1, 0, 1};
    inset.rect = {0.5f, 0, 0.5f, 1};
    camera->depth = 0;
    // Physics would interpolate; here a pose source of the test's own draws the lit box 1.5
    // units higher.
    struct Lift : Subsystem, RenderPoseSource {
        const GameObject* box = nullptr;
        bool renderPose(const GameObject& go, glm::vec3& p, glm::quat& q) const override {
            if (&go != box) return false;
            p = go.transform().position() + glm::vec3(0, 1.5f, 0);
            q = go.transform().rotation();
            return true;
        }
    };
    auto lift = std::make_unique<Lift>();
    lift->box = find("LitBox");
    engine->addSubsystem(std::move(lift));
    engine->run(2);
    glm::ivec2 size;
    auto px = renderer->readPixels(size);
    ASSERT_EQ(size, glm::ivec2(320, 240));
    auto pixel = [&](int x, int y) { // bottom-up rows
        const auto* p = &px[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb right = pixel(300, 120);
    EXPECT_GT(right.r, 240);
    EXPECT_GT(right.g, 240);
    EXPECT_LT(right.b, 20);
    const Rgb left = pixel(20, 230); // sky of the main camera
    EXPECT_GT(left.b, left.r);
    const glm::vec3 lifted = camera->worldToViewportPoint({-2.2f, 2.0f, 7.5f}, 320.0f / 240.0f);
    const Rgb box = pixel(static_cast<int>(lifted.x * 320), static_cast<int>(lifted.y * 240));
    EXPECT_GT(box.r, box.b + 40) << box.r << "," << box.g << "," << box.b;
}

TEST_P(WindowScene, FloatingBoxCastsAShadowOnTheGround) {
    buildShadowScene({0, 2.5f, 8});
    engine->run(2);
    std::string why;
    renderer->screenshot(outFile("render_shadow"), why);
    glm::ivec2 size;
    auto px = renderer->readPixels(size);
    auto ground = [&](glm::vec3 world) {
        const Rgb c = shown(px, world);
        return c.r + c.g + c.b;
    };
    const float shift = 2.5f / std::tan(glm::radians(80.0f));
    const int shaded = ground({0, 0, 8 + shift}), open = ground({2.5f, 0, 8 + shift});
    EXPECT_LT(shaded * 2, open) << shaded << " vs " << open;
}

// The shadow map draws a caster's twin when it has one, the cameras its mesh: a twin moved
// 2.5 m to the side puts the shadow there while the box still shows where it is.
TEST_P(WindowScene, TheShadowMapDrawsACastersTwin) {
    buildShadowScene({0, 2.5f, 8});
    GameObject* box = floating();
    ASSERT_NE(box, nullptr);
    box->getComponent<MeshRenderer>()->coarseMesh = boxMovedBy(2.5f);
    engine->run(2);
    glm::ivec2 size;
    const auto px = renderer->readPixels(size);
    const float shift = 2.5f / std::tan(glm::radians(80.0f));
    const auto ground = [&](float x) {
        const Rgb c = shown(px, {x, 0, 8 + shift});
        return c.r + c.g + c.b;
    };
    const int under = ground(0.0f), underTwin = ground(2.5f);
    EXPECT_LT(underTwin * 2, under) << "under the twin " << underTwin << ", under the box " << under;
    const Rgb shownBox = shown(px, {0, 2.5f, 8});
    EXPECT_GT(shownBox.b, shownBox.r + 60) << "the box itself is drawn where it is";
}

// A camera draws the coarse twin once it differs from the mesh by under half a pixel: an
// error of 1 cm is 2 px at 1 m on this 240-row view, half a pixel from about 4 m away.
TEST_P(WindowScene, ACameraDrawsTheTwinOnlyWhereItLooksTheSame) {
    buildShadowScene({0, 1, 3}).shadows = LightShadows::None;
    GameObject* box = floating();
    ASSERT_NE(box, nullptr);
    auto& r = *box->getComponent<MeshRenderer>();
    r.coarseMesh = boxMovedBy(1.5f);
    r.coarseError = 0.01f;
    struct Case {
        float z;
        bool twinShown;
    };
    for (const Case c : {Case{3.0f, false}, Case{12.0f, true}}) {
        box->transform().setPosition({0, 1, c.z});
        engine->run(2);
        glm::ivec2 size;
        const auto px = renderer->readPixels(size);
        const auto blue = [&](float x) {
            const Rgb p = shown(px, {x, 1, c.z});
            return p.b > 90 && p.r < 60; // the box's shaded face, not the pale sky behind
        };
        EXPECT_EQ(blue(0.0f), !c.twinShown) << "at z " << c.z;
        EXPECT_EQ(blue(1.5f), c.twinShown) << "at z " << c.z;
    }
}

// A still scene keeps the shadow map it drew; it must be drawn again as soon as a caster
// moves, and when a caster comes or goes, or the map would show where things were.
TEST_P(WindowScene, ShadowFollowsACasterThatMovesAfterStillFrames) {
    buildShadowScene({0, 2.5f, 8});
    GameObject* box = floating();
    ASSERT_NE(box, nullptr);
    const float shift = 2.5f / std::tan(glm::radians(80.0f));
    glm::ivec2 size;
    auto ground = [&](float x) {
        const auto px = renderer->readPixels(size);
        const Rgb c = shown(px, {x, 0, 8 + shift});
        return c.r + c.g + c.b;
    };
    engine->run(4); // still frames: the map drawn once, then kept
    const int shadedLeft = ground(0.0f), openRight = ground(2.5f);
    ASSERT_LT(shadedLeft * 2, openRight) << shadedLeft << " vs " << openRight;

    struct Step {
        const char* what;
        std::function<void()> change;
        bool shadowLeft, shadowRight;
    };
    const std::vector<Step> steps{
        {"moved right",
         [&] {
             box->transform().setPosition({2.5f, 2.5f, 8});
         },
         false, true},
        {"hidden", [&] { box->setActive(false); }, false, false},
        {"shown again on the left",
         [&] {
             box->transform().setPosition({0, 2.5f, 8});
             box->setActive(true);
         },
         true, false},
    };
    for (const Step& s : steps) {
        s.change();
        engine->run(2);
        const int left = ground(0.0f), right = ground(2.5f);
        EXPECT_EQ(left * 2 < openRight, s.shadowLeft)
            << s.what << ": left " << left << ", open " << openRight;
        EXPECT_EQ(right * 2 < openRight, s.shadowRight)
            << s.what << ": right " << right << ", open " << openRight;
    }
}

// Hard shadows (Medium) compare one texel, so their edge steps from shade to light; soft ones
// (High) filter the comparison, so the edge passes through grey over about a texel.
TEST_P(WindowScene, HardShadowEdgesStepAndSoftOnesFade) {
    buildShadowScene({0, 1.2f, 3}).shadows = LightShadows::Soft;
    // Pixels across the shadow's right edge, on the ground below the box.
    const float z = 3.0f + 1.2f / std::tan(glm::radians(80.0f));
    const glm::vec3 edge = camera->worldToViewportPoint({0.5f, 0, z}, 320.0f / 240.0f);
    const int row = static_cast<int>(edge.y * 240), mid = static_cast<int>(edge.x * 320);
    struct Case {
        int quality;
        bool graded;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        QualitySettings::setQualityLevel(c.quality);
        engine->run(2);
        glm::ivec2 size;
        auto px = renderer->readPixels(size);
        ASSERT_EQ(size, glm::ivec2(320, 240));
        std::vector<int> line;
        for (int x = mid - 20; x <= mid + 20; ++x)
            line.push_back(px[(static_cast<std::size_t>(row) * 320 + static_cast<std::size_t>(x)) * 4 + 1]);
        const auto [lo, hi] = std::minmax_element(line.begin(), line.end());
        ASSERT_GT(*hi - *lo, 60) << "no shadow edge at quality " << c.quality;
        const auto between = std::count_if(line.begin(), line.end(), [&](int v) {
            return v > *lo + (*hi - *lo) / 5 && v < *hi - (*hi - *lo) / 5;
        });
        if (c.graded)
            EXPECT_GE(between, 2) << "quality " << c.quality;
        else
            EXPECT_LE(between, 0) << "quality " << c.quality;
    }
}

// Draws wholly nearer than a linear fog's start skip the fog; one long box reaching past its
// end must still fade into the fog colour at its far part, while a near box stays clear.
TEST_P(WindowScene, LinearFogReachesTheFarPartOfALongDraw) {
    addMainCamera();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    createObject("Sun").addComponent<Light>().shadows = LightShadows::None;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {0, 1, 0};
    RenderSettings::fogStart = 30.0f;
    RenderSettings::fogEnd = 40.0f;
    GameObject& road = createPrimitive(PrimitiveType::Box, "Road", {1, 0, 0, 1}); // z 5 to 105
    road.transform().setPosition({0, -0.5f, 55});
    road.transform().setLocalScale({2, 1, 100});
    GameObject& near = createPrimitive(PrimitiveType::Box, "Near", {1, 0, 0, 1});
    near.transform().setPosition({-1.5f, 1, 6});
    engine->run(2);
    glm::ivec2 size;
    auto px = renderer->readPixels(size);
    const Rgb roadNear = shown(px, {0, 0, 8}), roadFar = shown(px, {0, 0, 80}),
              box = shown(px, {-1.5f, 1, 5.5f});
    EXPECT_GT(roadNear.r, roadNear.g + 40) << roadNear.r << "," << roadNear.g;
    EXPECT_GT(roadFar.g, roadFar.r + 100) << roadFar.r << "," << roadFar.g;
    EXPECT_GT(box.r, box.g + 40) << box.r << "," << box.g;
}

// A merged row of 300 boxes, 600 m long, is drawn in chunks and only the chunks in view go
// out: the part in view must show wherever the row is placed and whichever way it is turned.
TEST_P(WindowScene, LongMergedMeshShowsWhereverItIsInView) {
    addMainCamera();
    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({40, 30, 0});
    sun.addComponent<Light>().shadows = LightShadows::None;

    // Boxes 1.5 m wide every 2 m along local x, centred on x = -300, -298, ... 298.
    auto row = std::make_shared<Mesh>();
    const auto box = Mesh::box();
    for (int i = 0; i < 300; ++i) {
        const auto base = static_cast<std::uint32_t>(row->vertices.size());
        for (Vertex v : box->vertices) {
            v.position = v.position * 1.5f + glm::vec3(-300.0f + 2.0f * static_cast<float>(i), 0, 0);
            row->vertices.push_back(v);
        }
        for (std::uint32_t k : box->indices)
            row->indices.push_back(base + k);
    }
    GameObject& merged = createPrimitive(PrimitiveType::Box, "Row", {0.9f, 0.8f, 0.1f, 1});
    merged.getComponent<MeshRenderer>()->mesh = row;
    struct Case {
        const char* name;
        float at, yaw;
        std::vector<float> boxes; // world x of box centres in view
    };
    const Case cases[] = {
        {"middle in view", 37, 0, {-3, 1, 3}},     // boxes i = 130..133
        {"far end in view", -297, 0, {-3, -1, 1}}, // the last boxes, nothing right of x = 1.75
        {"turned round", -37, 180, {-3, 1, 3}},    // local x runs right to left
    };
    for (const Case& c : cases) {
        merged.transform().setPosition({c.at, 1, 12});
        merged.transform().setEulerAngles({0, c.yaw, 0});
        engine->run(2);
        glm::ivec2 size;
        auto px = renderer->readPixels(size);
        ASSERT_EQ(size, glm::ivec2(320, 240));
        for (float x : c.boxes) {
            const Rgb p = shown(px, {x, 1.0f, 11.3f});
            EXPECT_GT(p.r, p.b + 60) << c.name << ", the box at x " << x << ": " << p.r << "," << p.g << ","
                                     << p.b;
        }
    }
}

// Presses F3 once, the way a player would, from inside the frame.
class PressF3 : public Cloneable<PressF3> {
public:
    int frames = 0;
    void onUpdate() override {
        ++frames;
        Input::setKey("F3", frames == 1);
    }
};

TEST_P(WindowScene, F3ShowsTheFrameTimeOverlay) {
    buildScene();
    engine->run(2);
    glm::ivec2 size;
    auto before = renderer->readPixels(size);
    createObject("Player").addComponent<PressF3>();
    engine->run(3);
    EXPECT_TRUE(renderer->overlayVisible());
    auto after = renderer->readPixels(size);
    // Top-left corner, inside the overlay's dark backing box.
    const std::size_t i = (static_cast<std::size_t>(size.y - 8) * static_cast<std::size_t>(size.x) + 8) * 4;
    EXPECT_LT(after[i] + after[i + 1] + after[i + 2], (before[i] + before[i + 1] + before[i + 2]) / 2);
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowScene, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "GLES30" : "GL33Core"; });

TEST(HeadlessRenderer, DrawsNothingAndSaysSo) {
    Engine engine;
    auto* r = engine.subsystem<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->drawing());
    createObject("Cam").addComponent<Camera>();
    engine.run(3);
    std::string why;
    EXPECT_FALSE(r->screenshot("/tmp/never.png", why));
    EXPECT_NE(why.find("headless"), std::string::npos);
    Log::clear();
    EXPECT_TRUE(r->scriptScreenshot("/tmp/never.png", why));
    EXPECT_TRUE(Log::contains("nothing was drawn"));
}

} // namespace
