#pragma once
// Layout checks that the tests and the --report share: which widgets a cover (a banner)
// meets, and which texts of one panel are drawn over each other.
#include "engine/ui/canvas.h"
#include "engine/ui/screen_covers.h"

#include <string>
#include <vector>

namespace engine {

struct CoveredWidget {
    std::string widget; // object path, "Canvas/GaragePanel/Upgrades/UpgradeBike_Wheelie"
    std::string cover;  // the cover's name
    ScreenRect rect;    // the widget's laid-out rectangle
};
// Every widget that would take a click (active, interactable, in groups that block) whose
// laid-out rectangle shares some area with a cover.
std::vector<CoveredWidget> coveredWidgets(const std::vector<UiNode>& nodes,
                                          const std::vector<ScreenCover>& covers);
// The active children of overlay canvases (Canvas::overlay), as covers named by their paths.
std::vector<ScreenCover> overlayCovers(const std::vector<UiNode>& nodes);
// True while some overlay canvas shows a child: a cheap test before laying anything out.
bool overlayShown();

struct TextClash {
    std::string first, second; // object paths
};
// Pairs of visible texts under the same panel (the same child of a root canvas) whose inked
// lines overlap by more than a pixel each way.
std::vector<TextClash> overlappingTexts(const std::vector<UiNode>& nodes);
// Visible texts whose inked lines a cover hides by more than a pixel each way (texts of the
// cover's own overlay canvas aside), as clashes of the text and the cover's name.
std::vector<TextClash> coveredTexts(const std::vector<UiNode>& nodes, const std::vector<ScreenCover>& covers);

} // namespace engine
