#include "engine/render/internal/sky_cube.h"

#include "engine/core/disk_cache.h"
#include "engine/render/internal/render_shaders.h"
#include "engine/render/internal/shader.h"
#include "engine/render/material.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <vector>

namespace engine {

namespace {

const char* const kColours[] = {"_SkyTint", "_HorizonColor", "_GroundColor", "_CloudColor"};
const char* const kUniforms[] = {"uTop", "uHorizon", "uGround", "uCloud"};

std::array<float, 17> bakedValues(const Material& sky) {
    std::array<float, 17> v{};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = sky.getColor(kColours[i]);
        for (int k = 0; k < 4; ++k)
            v[static_cast<std::size_t>(i * 4 + k)] = c[k];
    }
    v[16] = sky.getFloat("_CloudCover");
    return v;
}

} // namespace

// The bake depends on the sky's values, the size, this build's shader and the driver that
// drew it, so a cube baked once is kept on disk and uploaded as it is on later starts.
std::string SkyCube::cacheStamp(const std::array<float, 17>& values, int size) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string stamp = DiskCache::buildStamp() + "sky cube " + std::to_string(size) + " " +
                        (renderer ? renderer : "") + " " + (version ? version : "");
    for (float v : values) {
        char exact[32];
        std::snprintf(exact, sizeof exact, " %a", double(v));
        stamp += exact;
    }
    return stamp + "\n";
}

bool SkyCube::update(const Material& sky, int size, std::string& error) {
    if (failed_) return false;
    const std::array<float, 17> values = bakedValues(sky);
    if (texture_ && size == size_ && values == baked_) return true;
    const std::string stamp = cacheStamp(values, size);
    const std::string key = "sky-" + DiskCache::hash(stamp) + ".rgba";
    const std::size_t faceBytes = std::size_t(size) * std::size_t(size) * 4;
    std::vector<char> faces;
    if (DiskCache::read(key, stamp, faces) && faces.size() == 6 * faceBytes) {
        upload(faces, size);
        baked_ = values;
        return true;
    }
    if (!bake(values, size, error)) return false;
    // Read the faces back once for the next start.
    faces.assign(6 * faceBytes, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), texture_, 0);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, faces.data() + std::size_t(f) * faceBytes);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return true; // drawn, but not read back: sampled as it is
    DiskCache::write(key, stamp, faces);
    // The frames sample a texture made from the faces read back, as on a start that finds
    // them cached. On the software rasteriser, sampling the texture the bake drew into made
    // every frame wait at the sky's draw for all the opaque pixels before it (3 ms a frame
    // at High, for as long as the game ran).
    glDeleteTextures(1, &texture_);
    texture_ = 0;
    upload(faces, size);
    return true;
}

void SkyCube::upload(const std::vector<char>& faces, int size) {
    const std::size_t faceBytes = std::size_t(size) * std::size_t(size) * 4;
    makeTexture(size);
    for (int f = 0; f < 6; ++f)
        glTexSubImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, 0, 0, size, size, GL_RGBA,
                        GL_UNSIGNED_BYTE, faces.data() + std::size_t(f) * faceBytes);
}

void SkyCube::makeTexture(int size) {
    if (texture_ && size == size_) return;
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, size, size, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    size_ = size;
}

bool SkyCube::bake(const std::array<float, 17>& values, int size, std::string& error) {
    if (!program_) {
        program_ = gl::compileProgram(shaders::skyBakeVertex, shaders::skyBakeFragment, error);
        if (!program_) {
            failed_ = true;
            return false;
        }
        glGenVertexArrays(1, &vao_);
        glGenFramebuffers(1, &fbo_);
    }
    makeTexture(size);
    baked_ = values;
    glUseProgram(program_);
    for (int i = 0; i < 4; ++i)
        glUniform4fv(gl::uniform(program_, kUniforms[i]), 1, &values[static_cast<std::size_t>(i * 4)]);
    glUniform1f(gl::uniform(program_, "uCover"), values[16]);
    glUniform1f(gl::uniform(program_, "uSize"), static_cast<float>(size));
    const GLint face = gl::uniform(program_, "uFace");
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(vao_);
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), texture_, 0);
        glUniform1i(face, f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    return true;
}

void SkyCube::release() {
    if (program_) glDeleteProgram(program_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    *this = SkyCube{};
}

} // namespace engine
