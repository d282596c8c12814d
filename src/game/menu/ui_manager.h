#pragma once
// The main menu's manager. The level scene leaves word for it here before going back to the
// menu: open on the mode panel (isNext) or in the garage (isBikeChanger). The menu reads
// both when it starts and clears them.
#include "engine/core/component.h"

class UIManager : public engine::Cloneable<UIManager> {
public:
    static inline bool isNext = false;
    static inline bool isBikeChanger = false;
};
