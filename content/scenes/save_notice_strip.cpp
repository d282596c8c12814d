#include "content/scenes/save_notice_strip.h"

#include "content/scenes/level_ui.h"
#include "engine/ui/canvas.h"
#include "game/ui/save_notice.h"

using namespace engine;
using namespace levelui;

namespace noticestrip {

SaveNotice& build() {
    GameObject& canvasObj = createObject("NoticeCanvas");
    auto& canvas = canvasObj.addComponent<Canvas>();
    canvas.sortOrder = 20;
    canvas.overlay = true; // the layout watch checks that the strip covers no control
    auto& notice = canvasObj.addComponent<SaveNotice>();
    const Ref<SaveNotice> self(&notice);
    // 440 x 72 around x 580 of the 1280 x 720 layout: clear of the title or level chip on the
    // left and of the buttons on the right, at every window size (the layout only widens).
    Button& strip = button("SaveNotice", canvasObj.transform(), {0.5f, 1.0f}, {-60, -44}, {440, 72}, "",
                           glm::vec4(0.55f, 0.16f, 0.12f, 0.96f), [self] {
                               if (self) self->Dismiss();
                           });
    Text& line = labelAt("Text", strip.gameObject().transform(), {0.5f, 0.5f}, {-14, 0}, {396, 66}, "", 16,
                         true, colours::white);
    icon("Close", strip.gameObject().transform(), {1.0f, 0.5f}, {-20, 0}, 18, Image::Icon::Close,
         colours::soft);
    notice.strip = &strip.gameObject();
    notice.text = &line;
    return notice;
}

} // namespace noticestrip
