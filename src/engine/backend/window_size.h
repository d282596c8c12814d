#pragma once
// The --window WxH option: the size of the window, and of the drawable a headless run lays
// its canvases, banners and touch controls out on, so layout checks need no display.
#include "engine/core/launch.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// "1280x720" -> {1280, 720}; false for anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);
// The size --window asks for, or 1280x720 without it.
glm::ivec2 windowSize(const LaunchOptions& options);

} // namespace engine
