/*
 * Polls the save store each frame and shows each new notice once, sharing one strip with the
 * scene's own messages.
 */
#include "game/ui/save_notice.h"

#include "engine/core/log.h"
#include "platform/pref_store.h"

using platform::PrefStore;

void SaveNotice::onStart() {
    // A message set before start keeps the strip up.
    if (strip && !showingMessage_) strip->setActive(false);
    onUpdate();
}

void SaveNotice::onUpdate() {
    const auto notice = PrefStore::screenNotice();
    // With serial 3 dismissed, 3 and below are skipped and 4 is shown; 0 shows nothing.
    if (notice.serial == 0 || notice.serial <= dismissedSerial || notice.serial == shownSerial_) return;
    shownSerial_ = notice.serial;
    showingMessage_ = false;
    show(notice.text);
}

void SaveNotice::showMessage(const std::string& message) {
    showingMessage_ = true;
    show(message);
}

void SaveNotice::Dismiss() {
    if (!showingMessage_) dismissedSerial = std::max(dismissedSerial, shownSerial_);
    showingMessage_ = false;
    if (strip) strip->setActive(false);
}

void SaveNotice::show(const std::string& line) {
    if (text) text->text = line;
    if (strip) strip->setActive(!line.empty());
}
