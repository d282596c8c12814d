#pragma once
// The window backend registers itself here, so the app can ask for a window without
// knowing SDL. Null when this build has none.
#include "engine/backend/backend.h"
#include "engine/core/launch.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowFactory {
    static inline std::function<std::unique_ptr<Backend>(const LaunchOptions&, std::string& error)> create;
};

} // namespace engine
