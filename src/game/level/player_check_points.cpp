/*
 * Moves a bike through the gates in child order, keeping its place in the index i. LevelOn
 * collects the gates and has to come before ResetCheckPoints, which lights the first. Each
 * accepted "point" contact then switches the current gate off and the next one on.
 */
#include "game/level/player_check_points.h"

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
    if (!other.gameObject().compareTag("point") || i >= int(CheckPoints.size())) return;
    other.gameObject().setActive(false);
    counter += 1.0f;
    // The touched object need not be the listed gate itself, so both are switched off.
    if (CheckPoints[std::size_t(i)]) CheckPoints[std::size_t(i)]->setActive(false);
    ++i;
    if (i < TotalCheckPoints && i < int(CheckPoints.size()) && CheckPoints[std::size_t(i)])
        CheckPoints[std::size_t(i)]->setActive(true);
}
