#pragma once
// Sources of the renderer's own programs (without the version line; see shader.h).
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
namespace engine::shaders {

extern const char* litVertex;
extern const char* litFragment;
extern const char* depthVertex;
extern const char* depthFragment;
extern const char* skyVertex;
extern const char* skyFragment;
extern const char* skyBakeVertex;
extern const char* skyBakeFragment;
extern const char* particleVertex;
extern const char* particleFragment;
extern const char* lineVertex;
extern const char* lineFragment;
extern const char* textVertex;
extern const char* textFragment;

} // namespace engine::shaders
