#pragma once
// An empty marker component the classic menu scene carries.
#include "engine/core/component.h"

class MenuManager : public engine::Cloneable<MenuManager> {};
