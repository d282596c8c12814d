#pragma once
// SDL events into Input: keys, mouse, touch fingers (with small, reused finger ids),
// game controllers (sticks, d-pad and buttons through the bindings table), the
// accelerometer and the window's orientation. The window backend calls handleInputEvent()
// for every event it polls; initInputDevices() opens controllers and sensors, which the
// backend does once the first frame is on screen (scanning the devices takes milliseconds
// that the first picture need not wait for).
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <SDL2/SDL_events.h>
#include <string>

namespace engine {

void initInputDevices();
void handleInputEvent(const SDL_Event& event);
// "A", "Space", "LeftArrow", "F11", "Return", "Escape", ...; empty for keys the game ignores.
std::string inputKeyName(SDL_Keycode key);

} // namespace engine
