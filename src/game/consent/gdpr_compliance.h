#pragma once
// The consent controller of the first scene. The menu's privacy panel asks it, through its
// Instance when one exists, to withdraw the player's consent.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class GDPRCompliance : public engine::Cloneable<GDPRCompliance> {
public:
    static inline engine::Ref<GDPRCompliance> Instance;

    void onCreate() override { Instance = this; }
    void ConsentWithDrawn();
};
