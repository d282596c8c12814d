#include "game/level/parking_detector.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/bike/motorcycle_controller.h"
#include <algorithm>

using namespace engine;

namespace {

Image* fillOf(GameObject& bar) {
    for (auto* image : bar.getComponentsInChildren<Image>(true))
        if (image->fillMethod != Image::Fill::None) return image;
    return bar.getComponentInChildren<Image>(true);
}

} // namespace

void ParkingDetector::onUpdate() {
    if (!parkingSlider) return;
    // The bar belongs to the ride: once the bike is no longer ridden (over the line, crashed,
    // beaten by the rival) it goes, so it never sits over the panel that ends the level.
    if (!Motorcycle_Controller::isControllable || Motorcycle_Controller::crash) {
        if (parkingSlider->activeSelf()) parkingSlider->setActive(false);
        return;
    }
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
    if (Image* fill = fillOf(*parkingSlider); fill && fill->fillAmount < 1.0f) fill->fillAmount = 0.0f;
}

void ParkingDetector::ResetParkingDectector() {
    if (!parkingSlider) return;
    if (Image* fill = fillOf(*parkingSlider)) fill->fillAmount = 0.0f;
    parkingSlider->setActive(false);
}
