/*
 * Reads and range-checks window sizes written as WxH, for the option's own check and for callers
 * that need the numbers.
 */
#include "engine/backend/window_size.h"

#include <cstdio>

namespace engine {

bool parseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "1280x720" converts two items and passes, "1280x720p"
    // converts three and fails.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    // Written only once both checks pass, so windowSize() keeps its 1280x720 when the text is
    // refused.
    width = w;
    height = h;
    return true;
}

glm::ivec2 windowSize(const LaunchOptions& options) {
    glm::ivec2 size{1280, 720};
    if (options.has("--window")) parseWindowSize(options.get("--window"), size.x, size.y);
    return size;
}

namespace {

const OptionRegistration windowOption{
    {"--window", "WxH", "window size in pixels (default 1280x720); headless runs lay out at it too",
     [](const std::string& v) {
         int w, h;
         return parseWindowSize(v, w, h) ? std::string()
                                         : "--window wants WIDTHxHEIGHT, for example 1280x720";
     }}};

} // namespace
} // namespace engine
