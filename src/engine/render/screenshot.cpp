// PNG screenshots of the last drawn frame, and the --screenshot option.
#include "engine/core/launch.h"
#include "engine/render/internal/renderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>

namespace engine {

// On failure this returns false and puts a reason in why; on success why is left as it was.
bool Renderer::screenshot(const std::string& file, std::string& why) {
    if (!drawing_) {
        why = "nothing was drawn (headless run)";
        return false;
    }
    glm::ivec2 size;
    std::vector<std::uint8_t> px = readPixels(size);
    // An empty read-back has two causes, and keepFrames_ tells them apart.
    if (px.empty()) {
        why = keepFrames_ ? "no frame has been drawn yet" : "frames are not kept in this run";
        return false;
    }
    std::error_code ec;
    const auto dir = std::filesystem::path(file).parent_path();
    // A bare name such as "shot.png" has an empty parent path and skips this. The error_code
    // overload doesn't throw on a filesystem error; a folder that is still missing shows up as a
    // failed write below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    stbi_flip_vertically_on_write(1); // GL rows run bottom-up
    // The last argument is the row stride in bytes: 1280 RGBA pixels give 5120, with no padding
    // between rows.
    const int ok = stbi_write_png(file.c_str(), size.x, size.y, 4, px.data(), size.x * 4);
    // The flip setting is static state in stb, so it is reset before the result is checked, on
    // both outcomes.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        why = "cannot write " + file;
        return false;
    }
    return true;
}

namespace {

const OptionRegistration screenshotOption{
    {"--screenshot", "FILE", "write a PNG of the last frame when the run ends", [](const std::string& v) {
         return v.empty() ? std::string("--screenshot wants a file name") : std::string();
     }}};

// Frames are kept only when something may ask for them: --screenshot or a scenario script.
const StartupRegistration screenshotStep{{"screenshot", 0, [](Engine& e, const LaunchOptions& o) {
                                              auto* r = e.subsystem<Renderer>();
                                              if (!r) return true;
                                              // This is decided at startup because screenshot()
                                              // can only read back a frame that was kept.
                                              r->setKeepFrames(o.has("--screenshot") || !o.script.empty());
                                              if (o.has("--screenshot"))
                                                  r->setExitScreenshot(o.get("--screenshot"));
                                              return true;
                                          }}};

} // namespace

} // namespace engine
