/*
 * Gives tests a real GL context and brings what they draw back as memory or PNG pictures.
 * useHiddenGl opens a window on the first request for a size and profile, keeps it in a static map
 * and makes it current again on later calls. A failed attempt is kept too, so its reason is
 * returned without another try. readPixels reads whichever context is current, so useHiddenGl has
 * to succeed first.
 */
#include "support/hidden_gl.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <map>
#include <tuple>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace test {
namespace {

struct HiddenWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string why;
};

HiddenWindow open(glm::ivec2 size, bool es) {
    HiddenWindow w;
    if (!std::getenv("DISPLAY")) {
        w.why = "no display (run under Xvfb)";
        return w;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        w.why = std::string("no video: ") + SDL_GetError();
        return w;
    }
    // These attributes apply to windows and contexts created afterwards, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    w.window = SDL_CreateWindow("test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w.window) w.context = SDL_GL_CreateContext(w.window);
    if (!w.context)
        w.why = std::string(es ? "no OpenGL ES 3.0 context: " : "no GL 3.3 context: ") + SDL_GetError();
    return w;
}

} // namespace

std::string useHiddenGl(glm::ivec2 size, bool es) {
    static std::map<std::tuple<int, int, bool>, HiddenWindow> windows;
    const auto key = std::make_tuple(size.x, size.y, es);
    auto it = windows.find(key);
    if (it == windows.end()) it = windows.emplace(key, open(size, es)).first;
    const HiddenWindow& w = it->second;
    if (w.context) SDL_GL_MakeCurrent(w.window, w.context);
    return w.why;
}

glm::ivec3 Pixels::at(int x, int y) const {
    // Four bytes per pixel, rows from the bottom: in a picture 4 wide, (1, 2) starts at byte (2 *
    // 4 + 1) * 4 = 36. Both coordinates must lie inside size.
    const std::size_t i = (std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

Pixels readPixels(glm::ivec2 size) {
    Pixels p{size, std::vector<unsigned char>(std::size_t(size.x) * std::size_t(size.y) * 4)};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

void savePng(const Pixels& p, const std::string& name) {
    const std::string path = std::string(FLIP_TEST_BIN_DIR) + "/" + name;
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), p.size.x, p.size.y, 4, p.rgba.data(), p.size.x * 4);
}

} // namespace test
