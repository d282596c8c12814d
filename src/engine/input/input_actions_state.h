#pragma once
// Between input.cpp and input_actions.cpp: the share of an axis that the actions' keys and
// controller inputs give, and the per-frame step of the controller state.
#include <string>

namespace engine::input_detail {

float actionAxis(const std::string& axis);
void actionsBeginFrame();
void actionsReset();

} // namespace engine::input_detail
