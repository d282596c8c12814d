#include "engine/render/internal/sky_cube.h"

#include "engine/render/internal/render_shaders.h"
#include "engine/render/internal/shader.h"
#include "engine/render/material.h"

#include <glm/gtc/type_ptr.hpp>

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

bool SkyCube::update(const Material& sky, int size, std::string& error) {
    if (failed_) return false;
    const std::array<float, 17> values = bakedValues(sky);
    if (texture_ && size == size_ && values == baked_) return true;
    if (!program_) {
        program_ = gl::compileProgram(shaders::skyBakeVertex, shaders::skyBakeFragment, error);
        if (!program_) {
            failed_ = true;
            return false;
        }
        glGenVertexArrays(1, &vao_);
        glGenFramebuffers(1, &fbo_);
    }
    if (!texture_ || size != size_) {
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
