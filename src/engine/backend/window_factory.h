#pragma once
// The window backend registers its factory once, with a static WindowFactory::Registration,
// so the app can ask for a window without knowing SDL. A build without one has no window.
#include "engine/backend/backend.h"
#include "engine/core/launch.h"

#include <memory>
#include <string>

namespace engine {

struct WindowFactory {
    using Create = std::unique_ptr<Backend> (*)(const LaunchOptions&, std::string& error);
    // A second registration is refused (logged as an error): a build has one window backend.
    struct Registration {
        explicit Registration(Create create);
    };

    // Whether this build has a window backend.
    static bool available();
    // A window for the launch options, or null with a one-line reason.
    static std::unique_ptr<Backend> create(const LaunchOptions& launch, std::string& error);
};

} // namespace engine
