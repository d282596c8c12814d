/*
 * Steps through a row of gate objects and drives a fill image as a progress bar. LevelOn must run
 * before ResetCheckPoints, since it builds the list whose first gate the reset switches on. From
 * then on trigger hits move the index i forward. The parking code shares nothing with the gates,
 * and its progress lives entirely in the image's fillAmount.
 */
#include "game/level/level_gates.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"

#include <algorithm>

using namespace engine;

void PlayerCheckPoints::LevelOn() {
    GetAllCheckpoints();
    GetCheckPointsAdded();
}

void PlayerCheckPoints::GetAllCheckpoints() {
    CPs = find("CheckPoints");
    TotalCheckPoints = CPs ? int(CPs->transform().childCount()) : 0;
}

void PlayerCheckPoints::GetCheckPointsAdded() {
    // Clearing ahead of the null check means a level without the parent object ends up with an
    // empty list, not the previous level's gates.
    CheckPoints.clear();
    if (!CPs) return;
    for (auto* gate : CPs->transform().children())
        CheckPoints.emplace_back(&gate->gameObject());
}

void PlayerCheckPoints::ResetCheckPoints() {
    for (auto& gate : CheckPoints)
        if (gate) gate->setActive(false);
    if (!CheckPoints.empty() && CheckPoints[0]) CheckPoints[0]->setActive(true);
    i = 0;
}

void PlayerCheckPoints::onTriggerEnter(Collider& other) {
    // After the last gate i equals the list size, so later hits stop here and the indexing below
    // stays in range.
    if (!other.gameObject().compareTag("point") || i >= int(CheckPoints.size())) return;
    other.gameObject().setActive(false);
    counter += 1.0f;
    if (CheckPoints[std::size_t(i)]) CheckPoints[std::size_t(i)]->setActive(false);
    ++i;
    if (i < TotalCheckPoints && i < int(CheckPoints.size()) && CheckPoints[std::size_t(i)])
        CheckPoints[std::size_t(i)]->setActive(true);
}

namespace {

Image* fillOf(GameObject& bar) {
    for (auto* image : bar.getComponentsInChildren<Image>(true))
        if (image->fillMethod != Image::Fill::None) return image;
    return bar.getComponentInChildren<Image>(true);
}

} // namespace

void ParkingDetector::onUpdate() {
    if (!parkingSlider) return;
    if (!parkingSlider->activeSelf()) parkingSlider->setActive(true);
    if (Image* fill = fillOf(*parkingSlider); fill && fill->fillAmount < 1.0f) {
        // 125 steps of 0.008 land a hair under 1 in floats; snap so the bar reads full.
        const float next = fill->fillAmount + kFillPerFrame;
        fill->fillAmount = next > 1.0f - 1e-4f ? 1.0f : next;
    }
}

void ParkingDetector::onTriggerExit(Collider&) {
    if (!parkingSlider) return;
    if (parkingSlider->activeSelf()) parkingSlider->setActive(false);
    // A bar that reached 1 keeps its fill on exit, while a partial one starts again from 0.
    if (Image* fill = fillOf(*parkingSlider); fill && fill->fillAmount < 1.0f) fill->fillAmount = 0.0f;
}

void ParkingDetector::ResetParkingDectector() {
    if (!parkingSlider) return;
    if (Image* fill = fillOf(*parkingSlider)) fill->fillAmount = 0.0f;
    parkingSlider->setActive(false);
}
