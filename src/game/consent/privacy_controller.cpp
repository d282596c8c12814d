/*
 * Writes a debug log line on an opt-out and stays silent otherwise.
 */
#include "game/consent/privacy_controller.h"

#include "engine/core/log.h"

void PrivacyController::OnOptOutStatus(bool optOut) {
    if (optOut) engine::Log::debug("Player has opted-out of personal data collection.");
}
