/*
 * Feature sets become preprocessor defines in front of one fragment source, and the packed key of
 * the set finds the result again, whether it built or not.
 */
#include "engine/render/internal/lit_programs.h"

#include "engine/render/internal/render_shaders.h"
#include "engine/render/internal/shader.h"

namespace engine {

LitProgram* LitPrograms::get(const LitFeatures& f, std::string& error) {
    // Pattern 1, 4 taps, fog 2, lit and specular pack to 1 + 16 + 128 + 256 + 512 = 913.
    const unsigned key = f.key();
    auto it = programs_.find(key);
    // Id 0 marks a build that failed: it gives null without another compile, and `error` is left
    // as it was.
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    const std::string defines = "#define PATTERN " + std::to_string(f.pattern) + "\n#define SHADOWS " +
                                std::to_string(f.shadowTaps) + "\n#define FOG " + std::to_string(f.fog) +
                                "\n#define LIT " + (f.lit ? "1" : "0") + "\n#define SPECULAR " +
                                (f.specular ? "1" : "0") + "\n";
    // The entry goes in before the compile so that a failure is remembered too. A rehash does not
    // move map elements, so pointers handed out earlier hold until release().
    LitProgram& p = programs_[key];
    p.id = gl::compileProgram(shaders::litVertex, defines + shaders::litFragment, error);
    if (!p.id) return nullptr;
    const GLuint id = p.id;
    p.viewProj = gl::uniform(id, "uViewProj");
    p.lightViewProj = gl::uniform(id, "uLightViewProj");
    p.lightDir = gl::uniform(id, "uLightDir");
    p.lightColor = gl::uniform(id, "uLightColor");
    p.ambient = gl::uniform(id, "uAmbient");
    p.cameraPos = gl::uniform(id, "uCameraPos");
    p.shadowStrength = gl::uniform(id, "uShadowStrength");
    p.shadowTexel = gl::uniform(id, "uShadowTexel");
    p.shadowOffset = gl::uniform(id, "uShadowOffset");
    p.shadowMap = gl::uniform(id, "uShadowMap");
    p.fogColor = gl::uniform(id, "uFogColor");
    p.fogParams = gl::uniform(id, "uFogParams");
    p.model = gl::uniform(id, "uModel");
    p.normal = gl::uniform(id, "uNormalMat");
    p.color = gl::uniform(id, "uColor");
    p.patternColor = gl::uniform(id, "uPatternColor");
    p.patternScale = gl::uniform(id, "uPatternScale");
    p.emission = gl::uniform(id, "uEmission");
    p.specular = gl::uniform(id, "uSpecular");
    p.premultiply = gl::uniform(id, "uPremultiply");
    return &p;
}

// Needs the GL context that built the programs. Failed builds are forgotten as well, so a later
// get() tries them again.
void LitPrograms::release() {
    for (auto& [key, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    programs_.clear();
}

} // namespace engine
