/*
 * Keeps the one factory function that a static registration hands in, and calls it when a window
 * is asked for.
 */
#include "engine/backend/window_factory.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// A static inside a function is ready on first use, so registrations may run in whatever order
// static initialisation takes.
WindowFactory::Create& registered() {
    static WindowFactory::Create create = nullptr;
    return create;
}

} // namespace

WindowFactory::Registration::Registration(Create create) {
    if (registered()) {
        Log::error("A second window backend was refused: a build has one");
        return;
    }
    registered() = create;
}

bool WindowFactory::available() {
    return registered() != nullptr;
}

std::unique_ptr<Backend> WindowFactory::create(const LaunchOptions& launch, std::string& error) {
    if (!registered()) {
        error = "this build has no window backend";
        return nullptr;
    }
    return registered()(launch, error);
}

} // namespace engine
