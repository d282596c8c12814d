#pragma once
// The level scene: the level roots of all three modes, the bike roster,
// the level manager and the level screen.
// Mode folders under content/levels: the default, sky and city sets.
#include "game/scenes/build_list.h"
constexpr int kModeFolders = 3;
