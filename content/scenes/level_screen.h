#pragma once
// The level screen: heads-up display, touch controls, pause, quit confirmation, help,
// complete and fail panels, wired to the level manager and the in-level panel animator.
class GameManager2;
class UIAnimatorGame;

namespace levelscreen {
void build(GameManager2& gm, UIAnimatorGame& animator);
}
