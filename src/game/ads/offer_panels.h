#pragma once
// How the twelve-video offer leaves the main menu: the gifts panel plays out, the main panel
// plays in, and the menu's gift button goes.
struct OfferPanels {
    static void closeGifts();
    static void hideGiftButton();
};
