#pragma once
// The sky's gradient and clouds baked into a cube map: built when the sky material's colours
// or cover change (or the size the quality level asks for), then looked up every frame. A
// bake is kept in the disk cache, so later starts upload it instead of drawing it again.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

namespace engine {

class Material;

class SkyCube {
public:
    // Bakes the cube when `sky` differs from the last bake; false if the bake program does
    // not build (`error` says why). The caller's framebuffer and viewport are changed.
    bool update(const Material& sky, int size, std::string& error);
    GLuint texture() const { return texture_; }
    void release();

private:
    static std::string cacheStamp(const std::array<float, 17>& values, int size);
    void makeTexture(int size);
    // A new texture's six faces, RGBA rows one after the other.
    void upload(const std::vector<char>& faces, int size);
    bool bake(const std::array<float, 17>& values, int size, std::string& error);
    GLuint program_ = 0, texture_ = 0, fbo_ = 0, vao_ = 0;
    int size_ = 0;
    std::array<float, 17> baked_{};
    bool failed_ = false;
};

} // namespace engine
