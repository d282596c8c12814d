#pragma once
// The engine's JSON value: level files, reports, settings and sound recipes are read and
// written with it. Game and content code reach JSON only through this header.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
} // namespace engine
