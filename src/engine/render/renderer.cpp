#include "engine/render/internal/renderer.h"

#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/internal/frustum.h"
#include "engine/render/internal/render_shaders.h"
#include "engine/render/internal/shader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

GLenum blendFactor(int f) {
    static const GLenum table[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_ONE_MINUS_SRC_ALPHA};
    return f >= 0 && f <= 10 ? table[f] : GL_ONE;
}

// Triangles per chunk of a big mesh, as indices.
constexpr std::size_t kChunkIndices = 3 * 512;

// The highlight of a perfectly smooth material, as a fraction of the light.
constexpr float kSpecularStrength = 0.6f;

bool inMask(int mask, int layer) {
    return layer < 0 || layer > 31 || ((mask >> layer) & 1) != 0;
}

// Close enough to the start of the process: static objects are made before main runs.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

const SubsystemRegistration registration{"renderer", SubsystemOrder::Renderer,
                                         [](Engine& e) { return std::make_unique<Renderer>(e); }};

} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
    drawing_ = !engine.backend().headless() && gl::profile() != gl::Profile::None;
    reportToken_ = Report::addProvider([this](nlohmann::json& r) {
        r["quality"] = {{"level", QualitySettings::getQualityLevel()},
                        {"name", QualitySettings::current().name}};
        if (!drawing_ || stats_.count() == 0) return;
        r["frameMsMedian"] = stats_.medianMs();
        r["frameMsP99"] = stats_.percentileMs(99.0);
        r["drawCallsPerFrame"] = std::round(stats_.drawCallsPerFrame() * 10.0) / 10.0;
        if (firstFrameSeconds_ > 0.0)
            r["firstFrameSeconds"] = std::round(firstFrameSeconds_ * 1000.0) / 1000.0;
    });
}

bool Renderer::scriptScreenshot(const std::string& file, std::string& why) {
    if (!drawing_) {
        Log::info("screenshot " + file + ": nothing was drawn (headless run), no file written");
        return true;
    }
    return screenshot(file, why);
}

Renderer::~Renderer() {
    if (reportToken_ >= 0) Report::removeProvider(reportToken_);
}

Renderer* Renderer::current() {
    return Engine::exists() ? Engine::current().subsystem<Renderer>() : nullptr;
}

void Renderer::setKeepFrames(bool keep) {
    if (keep == keepFrames_) return;
    keepFrames_ = keep;
    qualitySeen_ = ~0u; // make the targets again
    frameDrawn_ = false;
}

void Renderer::lateUpdate() {
    if (Input::getKeyDown("F3")) overlay_ = !overlay_;
}

void Renderer::sceneUnloading(Scene&) {
    RenderSettings::reset();
    meshesMayBeDead_ = true;
    shadowSignature_.clear(); // a new mesh may take a gone one's place
}

void Renderer::shutdown() {
    if (!exitScreenshot_.empty()) {
        std::string why;
        if (!drawing_)
            Log::warning("--screenshot " + exitScreenshot_ +
                         ": nothing was drawn in a headless run, no file written");
        else if (!screenshot(exitScreenshot_, why))
            Log::error("--screenshot " + exitScreenshot_ + ": " + why);
        else
            Log::info("Screenshot written to " + exitScreenshot_);
    }
    releaseGl();
}

bool Renderer::initGl() {
    if (glFailed_) return false;
    std::string error;
    struct Src {
        GLuint* prog;
        const char* vs;
        const char* fs;
        const char* name;
    } progs[] = {{&depthProg_, shaders::depthVertex, shaders::depthFragment, "shadow"},
                 {&skyProg_, shaders::skyVertex, shaders::skyFragment, "sky"},
                 {&particleProg_, shaders::particleVertex, shaders::particleFragment, "particle"}};
    for (auto& p : progs) {
        *p.prog = gl::compileProgram(p.vs, p.fs, error);
        if (!*p.prog) {
            Log::error(std::string("Renderer: the ") + p.name + " shader does not build: " + error);
            glFailed_ = true;
            return false;
        }
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    glBindVertexArray(0);
    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glGenBuffers(1, &textIbo_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    softwareRasteriser_ = gl::softwareRasteriser();
    if (gl::profile() == gl::Profile::Desktop33) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glReady_ = true;
    return true;
}

GLuint Renderer::lateProgram(LateProgram& p, const char* vs, const char* fs, const char* name) {
    if (p.id || p.failed) return p.id;
    std::string error;
    p.id = gl::compileProgram(vs, fs, error);
    if (!p.id) {
        p.failed = true; // said once, not every frame
        Log::error(std::string("Renderer: the ") + name + " shader does not build: " + error);
    }
    return p.id;
}

void Renderer::releaseGl() {
    if (!glReady_) return;
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    lit_.release();
    sky_.release();
    for (GLuint p : {depthProg_, skyProg_, particleProg_, textProg_.id, lineProg_.id})
        glDeleteProgram(p);
    textProg_ = lineProg_ = LateProgram{};
    for (GLuint v : {emptyVao_, particleVao_, textVao_, lineVao_})
        glDeleteVertexArrays(1, &v);
    for (GLuint b : {particleVbo_, particleIbo_, textVbo_, textIbo_, lineVbo_})
        glDeleteBuffers(1, &b);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowSignature_.clear();
    shadowFbo_ = shadowTex_ = 0;
    shadowFilter_ = 0;
    freeTarget(scene_);
    freeTarget(resolve_);
    freeTarget(final_);
    glReady_ = false;
}

void Renderer::makeTarget(Target& t, glm::ivec2 size, int samples) {
    freeTarget(t);
    t.size = size;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("Renderer: a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " target with " +
                   std::to_string(samples) + " samples is incomplete");
}

void Renderer::freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void Renderer::updateTargets() {
    const glm::ivec2 drawable = engine_.backend().drawableSize();
    if (qualitySeen_ == QualitySettings::changeCount() && drawable == drawableSeen_) return;
    qualitySeen_ = QualitySettings::changeCount();
    drawableSeen_ = drawable;
    const QualityLevel& q = QualitySettings::current();
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(drawable) * q.renderScale + 0.5f), glm::ivec2(1));
    const int samples = std::min(q.msaa, maxSamples_);
    if (scene_.fbo == final_.fbo) scene_ = Target{}; // drew straight into the final image: owns nothing
    freeTarget(scene_);
    freeTarget(resolve_);
    if (keepFrames_) {
        makeTarget(final_, drawable, 0);
    } else {
        freeTarget(final_);
        final_ = Target{0, 0, 0, drawable, 0}; // the window itself
    }
    if (samples > 0 || scaled != drawable) makeTarget(scene_, scaled, samples);
    if (samples > 0 && scaled != drawable) makeTarget(resolve_, scaled, 0);
    if (!scene_.fbo) scene_ = Target{final_.fbo, 0, 0, final_.size, 0}; // draw straight into the final image

    const int shadowSize = q.shadows > 0 ? q.shadowResolution : 0;
    if (shadowSize != shadowSize_) {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        shadowFbo_ = shadowTex_ = 0;
        shadowSize_ = shadowSize;
        shadowSignature_.clear();
        if (shadowSize > 0) {
            glGenTextures(1, &shadowTex_);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            // 16 bits over the map's depth (six times its radius, 72 m at High) step by about
            // a millimetre, far finer than the comparison's bias: half the memory of 24 bits.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
            shadowFilter_ = GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
    }
}

Renderer::GpuMesh* Renderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.owner.lock() != mesh || g.version != mesh->version()) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.owner = mesh;
        g.version = mesh->version();
        g.count = static_cast<GLsizei>(mesh->indices.size());
        g.lo = mesh->boundsMin();
        g.hi = mesh->boundsMax();
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Positions and normals only: no shader reads a mesh's texture coordinates, and the
        // driver's copy of every mesh is a quarter smaller without them.
        std::vector<glm::vec3> packed;
        packed.reserve(mesh->vertices.size() * 2);
        for (const Vertex& v : mesh->vertices)
            packed.insert(packed.end(), {v.position, v.normal});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(glm::vec3)),
                     packed.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 2 * sizeof(glm::vec3);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec3)));
        glBindVertexArray(0);
        g.chunks.clear();
        if (mesh->indices.size() >= 2 * kChunkIndices) {
            for (std::size_t first = 0; first < mesh->indices.size(); first += kChunkIndices) {
                const std::size_t end = std::min(first + kChunkIndices, mesh->indices.size());
                MeshChunk c{static_cast<GLsizei>(first), static_cast<GLsizei>(end - first), glm::vec3(1e30f),
                            glm::vec3(-1e30f)};
                for (std::size_t i = first; i < end; ++i) {
                    const glm::vec3& p = mesh->vertices[mesh->indices[i]].position;
                    c.lo = glm::min(c.lo, p);
                    c.hi = glm::max(c.hi, p);
                }
                g.chunks.push_back(c);
            }
        }
        if (mesh->releaseAfterUpload) { // made non-const by its builder; only drawn from now on
            auto& m = const_cast<Mesh&>(*mesh);
            std::vector<Vertex>().swap(m.vertices);
            std::vector<std::uint32_t>().swap(m.indices);
        }
    }
    return &g;
}

// The buffers of meshes whose scene has gone (run after each scene change).
void Renderer::dropDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
    }
}

void Renderer::drawMesh(const GpuMesh& g, const glm::mat4& model, const Frustum& view) {
    glBindVertexArray(g.vao);
    if (g.chunks.empty()) {
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++drawCallsThisFrame_;
        return;
    }
    GLsizei first = 0, count = 0;
    auto flush = [&] {
        if (count == 0) return;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        ++drawCallsThisFrame_;
        count = 0;
    };
    for (const MeshChunk& c : g.chunks) {
        if (!view.sees(model, c.lo, c.hi)) {
            flush();
            continue;
        }
        if (count == 0) first = c.first;
        count += c.count;
    }
    flush();
}

glm::mat4 Renderer::drawMatrix(Transform& t) {
    glm::vec3 p;
    glm::quat q;
    for (const RenderPoseSource* source : poseSources_)
        if (source->renderPose(t.gameObject(), p, q))
            return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) *
                   glm::scale(glm::mat4(1.0f), t.lossyScale());
    if (!t.parent()) return t.localMatrix();
    return drawMatrix(*t.parent()) * t.localMatrix();
}

void Renderer::collect() {
    cameras_.clear();
    renderers_.clear();
    particles_.clear();
    light_ = nullptr;
    poseSources_ = engine_.subsystems<RenderPoseSource>();
    auto live = [](Component* c) {
        return c->enabled() && !c->markedForDestroy() && c->gameObject().activeInHierarchy();
    };
    for (MeshRenderer* mr : engine_.activeComponents<MeshRenderer>())
        if (live(mr) && mr->mesh) renderers_.push_back(mr);
    for (ParticleSystem* ps : engine_.activeComponents<ParticleSystem>())
        if (live(ps) && ps->particleCount() > 0) particles_.push_back(ps);
    for (Camera* cam : engine_.activeComponents<Camera>())
        if (live(cam)) cameras_.push_back(cam);
    for (Light* l : engine_.activeComponents<Light>())
        if (live(l)) {
            light_ = l;
            break;
        }
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

// The shadow map is drawn before the last frame leaves the window: on a software rasteriser
// that frame's pixels may still be in the driver's hands, and the map's binning here runs
// while they are drawn instead of after the swap has waited for them.
void Renderer::renderOffscreen() {
    framePrepared_ = shadowDrawn_ = false;
    if (!drawing_) return;
    if (!glReady_ && !initGl()) return;
    if (meshesMayBeDead_) {
        meshesMayBeDead_ = false;
        dropDeadMeshes();
    }
    if (engine_.time().frameCount > 1) stats_.addFrame(engine_.time().unscaledDeltaTime * 1000.0);
    updateTargets();
    collect();
    drawCallsThisFrame_ = 0;

    if (const Material* sky = RenderSettings::skybox.get()) {
        std::string error;
        if (!sky_.update(*sky, QualitySettings::current().skySize, error) && !error.empty())
            Log::error("Renderer: the sky bake shader does not build: " + error);
    }
    shadowTaps_ = 0;
    const QualityLevel& q = QualitySettings::current();
    Camera* shadowCam = Camera::main();
    if (!shadowCam && !cameras_.empty()) shadowCam = cameras_.front();
    if (light_ && shadowCam && light_->shadows != LightShadows::None && q.shadows > 0 && shadowFbo_) {
        const bool soft = light_->shadows == LightShadows::Soft && q.shadows >= 2;
        shadowTaps_ = soft ? q.softShadowTaps : 1;
        // Hard shadows compare one texel; soft ones let the sampler filter each comparison
        // over 2x2 texels, so even a single lookup gives a smooth edge.
        const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
        if (filter != shadowFilter_) {
            shadowFilter_ = filter;
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        shadowDrawn_ = shadowPass(*shadowCam, *light_);
        if (shadowDrawn_) glFlush(); // its pixels are drawn while the window swaps
    }
    framePrepared_ = true;
}

void Renderer::render() {
    if (!framePrepared_) return;
    framePrepared_ = false;
    // On the software rasteriser, a draw that samples the shadow map while the pass that
    // wrote it may still be in the driver's hands makes the driver hand over the scene built
    // so far and wait, and it does so again at every change to a program that reads the map:
    // a level at High stalled 2-3 ms a frame in its receivers' draws. Waiting once here,
    // before the cameras bin anything, costs only what is left of the map's own drawing.
    if (shadowDrawn_ && softwareRasteriser_) glFinish();

    // Cleared after the shadow map, right before the cameras: a tiled rasteriser then folds
    // this clear and the first camera's into the start of one pass over the image, instead of
    // writing the cleared image out when the shadow target is bound and reading it back.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.size.x, scene_.size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : cameras_)
        drawCamera(*cam);

    // Resolve samples and render scale into the final image.
    if (scene_.fbo != final_.fbo) {
        const Target& from = resolve_.fbo ? resolve_ : scene_;
        if (resolve_.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
            glBlitFramebuffer(0, 0, scene_.size.x, scene_.size.y, 0, 0, resolve_.size.x, resolve_.size.y,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, final_.fbo);
        glBlitFramebuffer(0, 0, from.size.x, from.size.y, 0, 0, final_.size.x, final_.size.y,
                          GL_COLOR_BUFFER_BIT, from.size == final_.size ? GL_NEAREST : GL_LINEAR);
    }

    // Overlays on top, at full resolution.
    glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
    glViewport(0, 0, final_.size.x, final_.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    std::vector<OverlayPass*> passes = engine_.subsystems<OverlayPass>();
    std::stable_sort(passes.begin(), passes.end(),
                     [](const auto* a, const auto* b) { return a->overlayOrder() < b->overlayOrder(); });
    for (OverlayPass* p : passes) {
        p->drawOverlay(final_.size);
        glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
        glViewport(0, 0, final_.size.x, final_.size.y);
    }
    drawCalls_ = drawCallsThisFrame_;
    if (engine_.time().frameCount > 1) stats_.addDrawCalls(drawCalls_);
    if (overlay_) drawOverlay(final_.size);

    if (final_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, final_.size.x, final_.size.y, 0, 0, final_.size.x, final_.size.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameDrawn_ = true;
    // The first frame of a scene from the build list counts: the frames before the first
    // scene has loaded show nothing of the game.
    if (firstFrameSeconds_ == 0.0 && engine_.activeScene().buildIndex() >= 0) {
        glFinish(); // once: the first picture is really there
        firstFrameSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
    }
}

bool Renderer::shadowPass(Camera& cam, const Light& light) {
    const QualityLevel& q = QualitySettings::current();
    const float dist = q.shadowDistance;
    float radius = dist * 0.6f;
    const Transform& ct = cam.transform();
    glm::vec3 centre = ct.position() + ct.forward() * (dist * 0.45f);
    if (RenderSettings::shadowFocusRadius > 0.0f) {
        centre = RenderSettings::shadowFocus;
        radius = std::min(RenderSettings::shadowFocusRadius, radius);
    }
    const glm::vec3 dir = glm::normalize(light.direction());
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - dir * radius * 3.0f, centre, up);
    // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    shadowTexelWorld_ = texel;
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    glm::vec2 snapped = glm::round(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 6.0f);
    lightViewProj_ = proj * view;

    // What the map would hold: the light's view and every caster in it. When none of that has
    // changed since the map was drawn (a paused ride, a bike waiting at the start, a still
    // garage), the map is kept as it is.
    // Compared bit for bit, so a mesh's version never rounds into its neighbour's.
    const Frustum lightView(lightViewProj_);
    std::vector<std::pair<GpuMesh*, glm::mat4>> casters;
    std::vector<std::uint32_t> signature;
    const auto sign = [&signature](const glm::mat4& m) {
        const std::size_t at = signature.size();
        signature.resize(at + 16);
        std::memcpy(signature.data() + at, glm::value_ptr(m), 16 * sizeof(float));
    };
    sign(lightViewProj_);
    for (MeshRenderer* mr : renderers_) {
        if (!mr->castShadows || mr->material.isTransparent() || mr->material.shader == ShaderKind::Sky)
            continue;
        GpuMesh* g = gpuMesh(mr->coarseMesh ? mr->coarseMesh : mr->mesh);
        const glm::mat4 model = drawMatrix(mr->transform());
        if (!lightView.sees(model, g->lo, g->hi)) continue;
        casters.emplace_back(g, model);
        sign(model);
        signature.insert(signature.end(), {g->vbo, static_cast<std::uint32_t>(g->version),
                                           static_cast<std::uint32_t>(g->version >> 32)});
    }
    if (signature == shadowSignature_) return false;
    shadowSignature_ = std::move(signature);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The constant part counts steps of the depth format: 4 steps of 24 bits, in 16-bit steps.
    glPolygonOffset(2.0f, 4.0f / 256.0f);
    glUseProgram(depthProg_);
    glUniformMatrix4fv(gl::uniform(depthProg_, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    const GLint uModel = gl::uniform(depthProg_, "uModel");
    for (const auto& [g, model] : casters) {
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        drawMesh(*g, model, lightView);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    return true;
}

void Renderer::applyBlend(const Material& m) {
    if (m.blends()) {
        glEnable(GL_BLEND);
        glBlendFunc(blendFactor(m.srcBlend()), blendFactor(m.dstBlend()));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(m.depthWrite() ? GL_TRUE : GL_FALSE);
}

void Renderer::drawCamera(Camera& cam) {
    const glm::ivec2 s = scene_.size;
    const glm::ivec4 vp{static_cast<int>(cam.rect.x * static_cast<float>(s.x)),
                        static_cast<int>(cam.rect.y * static_cast<float>(s.y)),
                        std::max(1, static_cast<int>(cam.rect.z * static_cast<float>(s.x))),
                        std::max(1, static_cast<int>(cam.rect.w * static_cast<float>(s.y)))};
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
    case CameraClear::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    const float aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
    const glm::mat4 view = cam.viewMatrix();
    const glm::mat4 proj = cam.projectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 camPos = cam.transform().position();
    // Pixels a unit spans one unit ahead of the camera.
    const float pixelsPerUnitAt1 =
        static_cast<float>(vp.w) / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));

    std::vector<DrawItem> opaque, transparent;
    const Frustum visible(viewProj), shadowBox(lightViewProj_);
    for (MeshRenderer* mr : renderers_) {
        if (!inMask(cam.cullingMask, mr->gameObject().layer) || mr->material.shader == ShaderKind::Sky)
            continue;
        const glm::mat4 model = drawMatrix(mr->transform());
        GpuMesh* g = gpuMesh(mr->mesh);
        const WorldBox box(model, g->lo, g->hi);
        if (!visible.sees(box)) continue;
        // The coarse twin where it differs from the mesh by under half a pixel at the box's
        // nearest point: a bike seen from the ride's camera, not the one in the garage.
        GpuMesh* drawn = g;
        if (mr->coarseMesh && mr->coarseError > 0.0f) {
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            const float away = std::max(box.distanceTo(camPos), 1e-3f);
            if (mr->coarseError * scale * pixelsPerUnitAt1 < 0.5f * away) drawn = gpuMesh(mr->coarseMesh);
        }
        // What lies wholly outside the shadow map needs no shadow lookups at all.
        const bool inShadowMap = shadowTaps_ > 0 && mr->receiveShadows && shadowBox.sees(box);
        const bool see = mr->material.isTransparent();
        // Opaque draws go nearest box first, so a merged layer far behind (whose origin may sit
        // anywhere) is drawn after what hides it and the depth test skips its hidden pixels.
        DrawItem item{mr,
                      drawn,
                      model,
                      mr->material.effectiveQueue(),
                      see ? glm::length(camPos - glm::vec3(model[3])) : box.distanceTo(camPos),
                      inShadowMap};
        (see ? transparent : opaque).push_back(item);
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the view flips z, so outward faces arrive clockwise
    // The software rasteriser starts drawing a scene only once it is handed over, and the
    // binning before that (vertex shading, triangle setup) runs on this thread: handing the
    // first part of the opaque draws over early lets its pixels be drawn while the rest is
    // binned. The cut comes once the meshes drawn hold 30 % of all the opaque meshes' indices
    // (a merged layer counts whole): the near surfaces, most of the pixels, go first.
    std::size_t handOver = 0;
    if (softwareRasteriser_) {
        for (const DrawItem& it : opaque)
            handOver += static_cast<std::size_t>(it.mesh->count);
        handOver = handOver * 3 / 10;
    }
    drawItems(opaque, cam, viewProj, handOver);
    if (cam.clearFlags == CameraClear::Skybox) drawSky(view, proj);
    drawItems(transparent, cam, viewProj);
    drawParticles(cam, viewProj);
    drawDebugLines(viewProj);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

LitFeatures Renderer::features(const DrawItem& it) const {
    const MeshRenderer& mr = *it.renderer;
    const Material& m = mr.material;
    LitFeatures f;
    f.pattern = static_cast<int>(m.pattern);
    f.lit = m.shader == ShaderKind::Lit && light_;
    f.shadowTaps = f.lit && mr.receiveShadows && it.inShadowMap ? shadowTaps_ : 0;
    // The brightest highlight a material this dull can show is under 4 % of the light: not
    // worth its cost on every pixel.
    f.specular = f.lit && m.smoothness * kSpecularStrength >= 0.04f;
    // Even a draw wholly nearer than a linear fog's start keeps the fog code (where it clamps to
    // no fog at all): one program less for the driver to hold costs a few operations a pixel.
    f.fog = RenderSettings::fog ? (RenderSettings::fogMode == FogMode::Linear ? 1 : 2) : 0;
    return f;
}

LitProgram* Renderer::litProgram(const LitFeatures& f, Camera& cam, const glm::mat4& viewProj) {
    std::string error;
    LitProgram* p = lit_.get(f, error);
    if (!p) {
        if (!error.empty()) Log::error("Renderer: the lit shader does not build: " + error);
        return nullptr;
    }
    glUseProgram(p->id);
    if (p->pass == pass_) return p;
    p->pass = pass_;
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p->lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    const glm::vec3 lightDir = light_ ? glm::normalize(light_->direction()) : glm::vec3(0, -1, 0);
    const glm::vec3 lightColor = light_ ? light_->color * light_->intensity : glm::vec3(0.0f);
    glUniform3fv(p->lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(p->ambient, 1, glm::value_ptr(RenderSettings::ambientLight));
    const glm::vec3 camPos = cam.transform().position();
    glUniform3fv(p->cameraPos, 1, glm::value_ptr(camPos));
    glUniform1f(p->shadowStrength, light_ ? light_->shadowStrength : 0.0f);
    glUniform1f(p->shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    glUniform1f(p->shadowOffset, shadowTaps_ > 0 ? shadowTexelWorld_ * 1.5f : 0.0f);
    glUniform1i(p->shadowMap, 0);
    glUniform3fv(p->fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
    // Linear: (end - d) / (end - start) as x - d y; exponential: exp(-(density d)^2) as exp2(-z d^2).
    const float range = std::max(RenderSettings::fogEnd - RenderSettings::fogStart, 1e-3f);
    const float density = RenderSettings::fogDensity;
    glUniform3f(p->fogParams, RenderSettings::fogEnd / range, 1.0f / range, density * density * 1.4426950f);
    return p;
}

void Renderer::drawItems(const std::vector<DrawItem>& items, Camera& cam, const glm::mat4& viewProj,
                         std::size_t flushAfter) {
    if (items.empty()) return;
    std::size_t indices = 0;
    ++pass_;
    // Only programs that filter shadows read the shadow map; the others leave it unbound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTaps_ > 0 ? shadowTex_ : 0);
    LitProgram* current = nullptr;
    unsigned currentKey = ~0u;
    const Frustum visible(viewProj);
    for (const DrawItem& it : items) {
        const Material& m = it.renderer->material;
        const LitFeatures f = features(it);
        if (f.key() != currentKey) {
            current = litProgram(f, cam, viewProj);
            currentKey = f.key();
        }
        if (!current) continue;
        const LitProgram& p = *current;
        applyBlend(m);
        const GpuMesh* g = it.mesh;
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(it.model));
        glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(p.color, 1, glm::value_ptr(m.color));
        if (f.pattern != 0) {
            glUniform4fv(p.patternColor, 1, glm::value_ptr(m.patternColor));
            glUniform1f(p.patternScale, m.patternScale);
        }
        glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
        if (f.specular)
            glUniform2f(p.specular, glm::mix(8.0f, 96.0f, m.smoothness), m.smoothness * kSpecularStrength);
        glUniform1i(p.premultiply, m.isKeywordEnabled("_ALPHAPREMULTIPLY_ON") ? 1 : 0);
        drawMesh(*g, it.model, visible);
        if (flushAfter > 0 && indices < flushAfter &&
            (indices += static_cast<std::size_t>(g->count)) >= flushAfter)
            glFlush();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Renderer::drawSky(const glm::mat4& view, const glm::mat4& proj) {
    const Material* sky = RenderSettings::skybox.get();
    if (!sky) return;
    const glm::mat4 inv = glm::inverse(proj * glm::mat4(glm::mat3(view)));
    glUseProgram(skyProg_);
    glUniformMatrix4fv(gl::uniform(skyProg_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky_.texture());
    glUniform1i(gl::uniform(skyProg_, "uSky"), 0);
    // The sky's turn in degrees about the vertical, as the matrix that takes a view direction
    // into the baked cube.
    const float turn = glm::radians(sky->getFloat("_Rotation"));
    const float c = std::cos(turn), s = std::sin(turn);
    const glm::mat3 skyTurn(glm::vec3(c, 0.0f, s), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(-s, 0.0f, c));
    glUniformMatrix3fv(gl::uniform(skyProg_, "uSkyTurn"), 1, GL_FALSE, glm::value_ptr(skyTurn));
    glUniform1f(gl::uniform(skyProg_, "uSunSize"), sky->getFloat("_SunSize"));
    const glm::vec3 sun =
        light_ ? -glm::normalize(light_->direction()) : glm::normalize(glm::vec3(0.3f, 0.6f, 0.5f));
    glUniform3fv(gl::uniform(skyProg_, "uSunDir"), 1, glm::value_ptr(sun));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCallsThisFrame_;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::drawDebugLines(const glm::mat4& viewProj) {
    std::vector<RenderLine> lines;
    for (const DebugLineSource* source : engine_.subsystems<DebugLineSource>()) {
        std::vector<RenderLine> more = source->debugLines();
        lines.insert(lines.end(), more.begin(), more.end());
    }
    if (lines.empty()) return;
    std::vector<float> data;
    data.reserve(lines.size() * 12);
    for (const auto& l : lines)
        for (const glm::vec3& p : {l.from, l.to})
            data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b});
    const GLuint prog = lateProgram(lineProg_, shaders::lineVertex, shaders::lineFragment, "line");
    if (!prog) return;
    glUseProgram(prog);
    glUniformMatrix4fv(gl::uniform(prog, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glDisable(GL_DEPTH_TEST); // outlines show through the meshes they belong to
    glDisable(GL_BLEND);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::drawParticles(Camera& cam, const glm::mat4& viewProj) {
    if (particles_.empty()) return;
    const glm::mat3 camRot = glm::mat3_cast(cam.transform().rotation());
    const glm::vec3 right = camRot[0], up = camRot[1];
    glUseProgram(particleProg_);
    glUniformMatrix4fv(gl::uniform(particleProg_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(gl::uniform(particleProg_, "uCamRight"), 1, glm::value_ptr(right));
    glUniform3fv(gl::uniform(particleProg_, "uCamUp"), 1, glm::value_ptr(up));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    std::vector<float> data;
    static const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (ParticleSystem* ps : particles_) {
        if (!inMask(cam.cullingMask, ps->gameObject().layer)) continue;
        const auto& list = ps->particles();
        const std::size_t n = list.size();
        if (n == 0) continue;
        if (n > particleCapacity_) {
            particleCapacity_ = std::max<std::size_t>(n, particleCapacity_ * 2);
            std::vector<std::uint32_t> idx;
            idx.reserve(particleCapacity_ * 6);
            for (std::uint32_t i = 0; i < particleCapacity_; ++i)
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                    idx.push_back(i * 4 + k);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                         idx.data(), GL_STATIC_DRAW);
        }
        const bool local = ps->simulationSpace == SimulationSpace::Local;
        const glm::mat4 toWorld = local ? drawMatrix(ps->transform()) : glm::mat4(1.0f);
        data.clear();
        data.reserve(n * 40);
        for (const Particle& p : list) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
            const float size = p.size * glm::mix(1.0f, ps->endSize, t);
            const glm::vec4 c = p.color * glm::mix(glm::vec4(1.0f), ps->endColor, t);
            for (const auto& k : corners)
                data.insert(data.end(), {pos.x, pos.y, pos.z, k[0], k[1], size, c.r, c.g, c.b, c.a});
        }
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        if (ps->additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
        ++drawCallsThisFrame_;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

std::vector<std::uint8_t> Renderer::readPixels(glm::ivec2& size) {
    size = {0, 0};
    if (!drawing_ || !frameDrawn_ || !final_.fbo) return {};
    size = final_.size;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255; // the screen has no transparency
    return px;
}

} // namespace engine
