#pragma once
// The notice strip of the menu and the level scene (SaveNotice), on a canvas of its own that
// draws over every panel. It sits in the middle of the top bar, where both scenes show only
// a display (energy, progress), never a control.
class SaveNotice;

namespace noticestrip {
SaveNotice& build();
}
