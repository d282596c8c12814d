#pragma once
// The lit shader built once per feature set (pattern, shadow filter, fog, lighting) the
// scene draws with, with its uniform locations looked up once. Programs are built on first
// use and kept until the GL context goes.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

struct LitFeatures {
    int pattern = 0;    // Pattern as int: 0 none, 1 checker, 2 stripes, 3 noise
    int shadowTaps = 0; // 0 off, 1, 4 or 9
    int fog = 0;        // 0 off, 1 linear, 2 exponential
    bool lit = true;
    bool specular = true;
    unsigned key() const {
        return static_cast<unsigned>(pattern) | static_cast<unsigned>(shadowTaps) << 2 |
               static_cast<unsigned>(fog) << 6 | (lit ? 1u : 0u) << 8 | (specular ? 1u : 0u) << 9;
    }
};

struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1,
          shadowStrength = -1, shadowTexel = -1, shadowOffset = -1, shadowMap = -1, fogColor = -1,
          fogParams = -1;
    GLint model = -1, normal = -1, color = -1, patternColor = -1, patternScale = -1, emission = -1,
          specular = -1, premultiply = -1;
    unsigned pass = 0; // the pass whose shared uniforms are set
};

class LitPrograms {
public:
    // Null (with the compiler's words in `error`) when the program does not build.
    LitProgram* get(const LitFeatures& f, std::string& error);
    void release();
    std::size_t size() const { return programs_.size(); }

private:
    std::unordered_map<unsigned, LitProgram> programs_;
};

} // namespace engine
