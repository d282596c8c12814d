/*
 * Builds GL programs from GLSL sources that carry no #version line, since a header matching the
 * current profile is put in front of each stage. The profile is one process-wide value, so it has
 * to be set before the first compile to have an effect on it. Compiling and linking report failure
 * as a zero name plus a message holding the driver's log, and the GL objects made on the way are
 * deleted.
 */
#include "engine/render/internal/shader.h"

#include <vector>

namespace engine::gl {

namespace {
Profile g_profile = Profile::None;

GLuint compileStage(GLenum stage, const std::string& source, std::string& error) {
    // GLSL wants #version ahead of everything but comments and blank space. With no profile set
    // yet, the desktop header is used.
    const std::string full = header(g_profile == Profile::None ? Profile::Desktop33 : g_profile) + source;
    GLuint s = glCreateShader(stage);
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length counts the terminating zero. At least one zeroed char is kept, so an empty
        // log still reads as a valid string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

Profile profile() {
    return g_profile;
}
void setProfile(Profile p) {
    g_profile = p;
}

const char* profileName(Profile p) {
    switch (p) {
    case Profile::Desktop33:
        return "OpenGL 3.3 core";
    case Profile::ES30:
        return "OpenGL ES 3.0";
    default:
        return "none";
    }
}

bool softwareRasteriser() {
    // glGetString gives null on error, which then counts as not being a software rasteriser.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software Rasterizer") != std::string::npos;
}

std::string header(Profile p) {
    // ES fragment shaders have no default precision for float or sampler2DShadow, so sources
    // relying on these lines would not compile without them.
    if (p == Profile::ES30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n#define GLES 1\n";
    return "#version 330 core\n";
}

GLuint compileProgram(const std::string& vertexSource, const std::string& fragmentSource,
                      std::string& error) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Deleting an attached shader only marks it; GL frees it once the program goes, so this is
    // right for both link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

} // namespace engine::gl
