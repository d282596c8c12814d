#pragma once
// The level scene (build index 2): the level roots of all three modes, the bike roster,
// the level manager and the level screen.
constexpr int kLevelSceneIndex = 2;
// Mode folders under content/levels: the default, sky and city sets.
constexpr int kModeFolders = 3;
