// Frame budget: the game's frame time per scene and quality level beside a trivial loop (500
// instanced boxes, one draw call) in the same window of the same run. The blocks of the two
// alternate, so a busy machine slows both alike; the ratio is the figure to compare, since
// absolute times differ between machines. A level case is ridden by the autopilot on the
// first bike, from the start at a fixed step, so every quality draws the same stretch of the
// same ride (the bike, its shadow and the camera on the move, as a player sees it). Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_frame_budget
//   options: --frames N (per block, default 60) --rounds R (default 3)
//            --cases menu,scene2,default,sky,city --qualities 0,1,2,3,4,5 --window WxH
#include "bench_options.h"
#include "content/prefabs/bikes.h"
#include "content/scenes/level_scene.h"
#include "engine/backend/backend.h"
#include "engine/backend/window_factory.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/internal/shader.h"
#include "engine/render/quality.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double rank = p / 100.0 * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(rank);
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

// 500 lit boxes drawn with one instanced call: what a frame costs with almost no engine.
class TrivialLoop {
public:
    bool init(std::string& error) {
        static const char* vs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform float uTime;
out vec3 vNormal;
void main() {
    int i = gl_InstanceID;
    vec3 at = vec3(float(i % 25) * 2.0 - 24.0, float((i / 25) % 4) * 2.0, float(i / 100) * 3.0 + 4.0);
    float a = uTime + float(i) * 0.1;
    mat3 r = mat3(cos(a), 0.0, sin(a), 0.0, 1.0, 0.0, -sin(a), 0.0, cos(a));
    vNormal = r * aNormal;
    gl_Position = uViewProj * vec4(r * aPos + at, 1.0);
}
)";
        static const char* fs = R"(
in vec3 vNormal;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, -0.4))), 0.0);
    fragColor = vec4(vec3(0.25, 0.45, 0.8) * (0.3 + 0.7 * d), 1.0);
}
)";
        prog_ = gl::compileProgram(vs, fs, error);
        if (!prog_) return false;
        std::vector<float> v;
        std::vector<std::uint32_t> idx;
        const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const glm::vec3& n : normals) {
            const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 w = glm::cross(n, u);
            const auto base = static_cast<std::uint32_t>(v.size() / 6);
            for (const glm::vec2 c :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                const glm::vec3 p = (n + u * c.x + w * c.y) * 0.5f;
                v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        return true;
    }

    // Shown the way the engine shows its frames (on a software rasteriser, late: see
    // SdlBackend::present), so the two pay for the same swap.
    void frame(Backend& backend, int n) {
        backend.beforeDrawing();
        const glm::ivec2 size = backend.drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glClearColor(0.55f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
        const glm::mat4 vp = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 200.0f) *
                             glm::lookAt(glm::vec3(0, 8, -12), glm::vec3(0, 2, 12), glm::vec3(0, 1, 0));
        glUseProgram(prog_);
        glUniformMatrix4fv(gl::uniform(prog_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glUniform1f(gl::uniform(prog_, "uTime"), static_cast<float>(n) * 0.02f);
        glBindVertexArray(vao_);
        glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr, 500);
        glBindVertexArray(0);
        backend.present();
    }

private:
    GLuint prog_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
};

struct Samples {
    std::vector<double> ms;
    double cpuMs = 0.0; // process CPU (all threads) per frame, summed over blocks
    int blocks = 0;
};

// Times `frames` calls of step(); each sample is the wall time from one frame's end to the next.
template <class F> void timeBlock(Samples& s, int frames, F&& step) {
    const double cpu0 = processCpuSeconds();
    auto last = Clock::now();
    for (int i = 0; i < frames; ++i) {
        step(i);
        const auto now = Clock::now();
        s.ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    s.cpuMs += (processCpuSeconds() - cpu0) * 1000.0 / frames;
    ++s.blocks;
}

bool loadCase(Engine& engine, const std::string& name) {
    if (name == "menu") return engine.loadScene("MainMenu");
    if (name == "scene2") return engine.loadScene("scene2");
    const std::vector<std::string> themes{"default", "sky", "city"};
    const auto it = std::find(themes.begin(), themes.end(), name);
    if (it == themes.end()) return false;
    // Level 4 of each mode folder is the first one that names its theme.
    platform::PrefStore::setInt(SaveKeys::Mode, static_cast<int>(it - themes.begin()));
    platform::PrefStore::setInt(SaveKeys::Level, 4);
    platform::PrefStore::setString(SaveKeys::PlayerCar, prefab::bikeName(0));
    return engine.loadScene(scenes::kLevel);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 60, rounds = 3;
    std::vector<std::string> cases{"menu", "scene2", "default", "sky", "city"};
    std::vector<int> qualities{0, 1, 2, 3, 4, 5};
    std::string window = "1280x720";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--frames")
            frames = std::max(10, std::atoi(v.c_str()));
        else if (k == "--rounds")
            rounds = std::max(1, std::atoi(v.c_str()));
        else if (k == "--cases")
            cases = bench::split(v);
        else if (k == "--window")
            window = v;
        else if (k == "--qualities") {
            qualities.clear();
            for (const auto& q : bench::split(v))
                qualities.push_back(std::atoi(q.c_str()));
        } else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }

    const std::string saveDir =
        (std::filesystem::temp_directory_path() / ("flipride-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(saveDir);
    LaunchOptions options;
    std::string error;
    if (!CommandLine::parse({"--window", window, "--save-dir", saveDir, "--seed", "1", "--quality", "3",
                             "--autopilot", "--dt", "0.0166667"},
                            options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Log::setEchoToStderr(false);
    if (!WindowFactory::available()) {
        std::fprintf(stderr, "this build has no window backend\n");
        return 2;
    }
    auto backend = WindowFactory::create(options, error);
    if (!backend) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 2;
    }
    Engine engine(std::move(backend));
    for (const auto& step : CommandLine::startupSteps())
        if (!step.run(engine, options)) return 2;
    TrivialLoop trivial;
    if (!trivial.init(error)) {
        std::fprintf(stderr, "trivial loop: %s\n", error.c_str());
        return 2;
    }
    Renderer* renderer = engine.subsystem<Renderer>();

    // median, p99: the game's frame (ms); trivial: the loop's median frame; cpu: process CPU
    // of all threads per frame, the game's and the loop's; ratio: median / trivial; cpu ratio:
    // the same for CPU, which a busy machine disturbs less.
    std::printf("%-8s %-9s %8s %8s %8s %8s %8s %6s %6s %6s\n", "case", "quality", "median", "p99", "trivial",
                "cpu", "tr cpu", "ratio", "cpu x", "draws");
    int n = 0;
    for (const std::string& name : cases) {
        for (int q : qualities) {
            // Each quality starts the case afresh: a level's ride then covers the same ground.
            QualitySettings::setQualityLevel(q);
            if (!loadCase(engine, name)) {
                std::fprintf(stderr, "unknown case %s\n", name.c_str());
                return 2;
            }
            for (int i = 0; i < 30; ++i)
                engine.frame(); // the load, then the first frames' one-off work
            Samples game, loop;
            std::vector<int> draws;
            for (int r = 0; r < rounds; ++r) {
                timeBlock(loop, frames, [&](int i) { trivial.frame(engine.backend(), i); });
                timeBlock(game, frames, [&](int) {
                    engine.frame();
                    draws.push_back(renderer ? renderer->drawCalls() : 0);
                });
            }
            const double med = percentile(game.ms, 50), p99 = percentile(game.ms, 99);
            const double tmed = percentile(loop.ms, 50);
            std::vector<double> d(draws.begin(), draws.end());
            const double cpu = game.cpuMs / game.blocks, tcpu = loop.cpuMs / loop.blocks;
            std::printf("%-8s %-9s %8.2f %8.2f %8.2f %8.2f %8.2f %6.2f %6.2f %6.0f\n", name.c_str(),
                        QualitySettings::current().name.c_str(), med, p99, tmed, cpu, tcpu, med / tmed,
                        cpu / std::max(tcpu, 1e-6), percentile(d, 50));
            std::fflush(stdout);
            ++n;
        }
    }
    engine.applicationQuit();
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    return n > 0 ? 0 : 2;
}
