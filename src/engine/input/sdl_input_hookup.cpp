// The window backend hands every SDL event to the input layer (controllers, touch, sensors).
#include "engine/backend/sdl_backend.h"
#include "engine/input/sdl_input.h"

namespace {
struct InputHookup {
    InputHookup() { engine::SdlBackend::eventListeners.push_back(engine::handleInputEvent); }
} g_inputHookup;
} // namespace
