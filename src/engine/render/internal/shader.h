#pragma once
// Shader programs from one source for desktop GL 3.3 core and GL ES 3.0: only the version
// line and the precision statements differ, and compileProgram() adds them. Sources start
// right after where "#version" would be.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

enum class Profile { None, Desktop33, ES30 };

// The profile of the context the window backend made current (None when headless).
Profile profile();
void setProfile(Profile p);
const char* profileName(Profile p);

// Whether the current context draws on the CPU (llvmpipe, softpipe, the software rasteriser):
// such a driver shades and bins on the calling thread and hands the pixels to its own threads,
// which changes what pays (see the renderer and the window backend).
bool softwareRasteriser();

// "#version 330 core" or "#version 300 es" plus default precisions.
std::string header(Profile p);

// Compiles and links a program; 0 with the compiler's log in `error` on failure.
GLuint compileProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

// Uniform location lookup that tolerates missing uniforms (-1 is ignored by glUniform*).
inline GLint uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

} // namespace engine::gl
