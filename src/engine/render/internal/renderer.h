#pragma once
// The forward renderer, an engine subsystem. With a GL context (the SDL backend) it draws
// every active camera in depth order: shadows from the first light, opaque geometry front
// to back, the sky, transparent geometry back to front, particles; then the overlay passes,
// then the result goes on screen. Headless engines get a renderer that draws nothing.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include "engine/core/engine.h"
#include "engine/render/frame_stats.h"
#include "engine/render/internal/lit_programs.h"
#include "engine/render/internal/sky_cube.h"
#include "engine/render/render_hooks.h"
#include "engine/script/scenario.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
struct Frustum;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

class Renderer : public Subsystem, public ScenarioScreenshots {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // The renderer of the current engine (null when there is none).
    static Renderer* current();

    bool drawing() const { return drawing_; } // false when headless
    void lateUpdate() override;               // F3 toggles the frame-time overlay
    void renderOffscreen() override;          // gathers the frame, draws the shadow map
    void render() override;                   // the cameras, the overlays
    void sceneUnloading(Scene&) override;
    void shutdown() override;

    // Writes the last drawn frame (with overlays) as PNG.
    bool screenshot(const std::string& file, std::string& why);
    // The scenario command: a headless run writes no file and that is no failure.
    bool scriptScreenshot(const std::string& file, std::string& why) override;
    // RGBA rows bottom-up of the last drawn frame; empty when nothing was drawn.
    std::vector<std::uint8_t> readPixels(glm::ivec2& size);
    // Whether the last frame is kept for readPixels and screenshot (the default). Without,
    // the scene and overlays go straight to the window, which saves a full-screen copy a
    // frame; the game turns keeping off when nothing will ask for pixels.
    void setKeepFrames(bool keep);
    bool keepsFrames() const { return keepFrames_; }
    // Written at shutdown (the --screenshot option).
    void setExitScreenshot(std::string file) { exitScreenshot_ = std::move(file); }

    int drawCalls() const { return drawCalls_; }
    const FrameStats& frameStats() const { return stats_; }
    bool overlayVisible() const { return overlay_; }
    void setOverlayVisible(bool v) { overlay_ = v; }
    glm::ivec2 sceneSize() const { return scene_.size; } // after render scale
    int msaaSamples() const { return scene_.samples; }
    int shadowMapSize() const { return shadowSize_; }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        int samples = 0;
    };
    // A run of a big mesh's triangles in the order they were built, with its local bounds.
    struct MeshChunk {
        GLsizei first = 0, count = 0; // in indices
        glm::vec3 lo{0.0f}, hi{0.0f};
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::uint64_t version = 0;
        glm::vec3 lo{0.0f}, hi{0.0f}; // local bounds, for culling
        // Empty for small meshes. A merged layer of scenery runs along the whole course, and
        // only the runs of it in view are drawn: the rest would cost their vertices each frame.
        std::vector<MeshChunk> chunks;
    };
    struct DrawItem {
        MeshRenderer* renderer;
        const GpuMesh* mesh; // the renderer's mesh, or its coarse twin where that looks the same
        glm::mat4 model;
        int queue;
        float distance;
        bool inShadowMap; // touches the shadow map's box, so shadows may fall on it
    };

    bool initGl();
    void releaseGl();
    void makeTarget(Target& t, glm::ivec2 size, int samples);
    void freeTarget(Target& t);
    void updateTargets();
    GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh);
    void dropDeadMeshes();
    // Draws the parts of `g` that `view` may see, placed by `model`: one draw per run of
    // consecutive chunks in view.
    void drawMesh(const GpuMesh& g, const glm::mat4& model, const Frustum& view);
    glm::mat4 drawMatrix(Transform& t);
    void collect();
    // Draws the shadow map; false when it was kept because nothing in it changed.
    bool shadowPass(Camera& cam, const Light& light);
    void drawCamera(Camera& cam);
    // `flushAfter`: hand the draws so far to the driver once this many indices are drawn (0: never).
    void drawItems(const std::vector<DrawItem>& items, Camera& cam, const glm::mat4& viewProj,
                   std::size_t flushAfter = 0);
    void drawSky(const glm::mat4& view, const glm::mat4& proj);
    void drawDebugLines(const glm::mat4& viewProj);
    void drawParticles(Camera& cam, const glm::mat4& viewProj);
    void drawOverlay(glm::ivec2 size);
    void applyBlend(const Material& m);
    LitFeatures features(const DrawItem& it) const;
    // The program for `f`, in use, with this pass's shared uniforms set; null if it does not build.
    LitProgram* litProgram(const LitFeatures& f, Camera& cam, const glm::mat4& viewProj);

    Engine& engine_;
    bool drawing_ = false;
    bool glReady_ = false;
    bool glFailed_ = false;
    // Programs that most runs never draw with (the F3 overlay's text, the physics outlines) are
    // built on first use: every linked program holds driver memory.
    struct LateProgram {
        GLuint id = 0;
        bool failed = false;
    };
    GLuint lateProgram(LateProgram& p, const char* vs, const char* fs, const char* name);
    GLuint depthProg_ = 0, skyProg_ = 0, particleProg_ = 0;
    LateProgram textProg_, lineProg_;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0, textVao_ = 0, textVbo_ = 0,
           textIbo_ = 0;
    std::size_t particleCapacity_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    GLint shadowFilter_ = 0; // the shadow map's filter: GL_NEAREST for hard shadows, GL_LINEAR for soft
    Target scene_, resolve_, final_;
    unsigned qualitySeen_ = ~0u;
    glm::ivec2 drawableSeen_{0};
    int maxSamples_ = 0;
    bool softwareRasteriser_ = false; // llvmpipe and the like: see render() for what it changes
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    bool meshesMayBeDead_ = false; // a scene went: dropDeadMeshes() before the next draw

    // Gathered each frame.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    Light* light_ = nullptr;
    std::vector<RenderPoseSource*> poseSources_;
    glm::mat4 lightViewProj_{1.0f};
    float shadowTexelWorld_ = 0.0f;              // the width of a shadow map texel in world units
    std::vector<std::uint32_t> shadowSignature_; // the light's view and the casters the map holds
    int shadowTaps_ = 0;                         // of receivers this frame: 0 no shadows, 1 hard, 4 or 9 soft
    LitPrograms lit_;
    unsigned pass_ = 0; // counts lit passes, so each program gets the pass's uniforms once
    SkyCube sky_;

    int drawCalls_ = 0;
    int drawCallsThisFrame_ = 0;
    bool overlay_ = false;
    bool frameDrawn_ = false;
    bool framePrepared_ = false; // renderOffscreen ran for this frame
    bool shadowDrawn_ = false;   // and drew the shadow map
    bool keepFrames_ = true;
    double firstFrameSeconds_ = 0.0; // from the start of the process to the first drawn frame
    FrameStats stats_;
    int reportToken_ = -1;
    std::string exitScreenshot_;
};

} // namespace engine
