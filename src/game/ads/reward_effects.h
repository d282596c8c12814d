#pragma once
// What each reward name does, one function per name, calling the component that owns the
// effect through its Instance. A name whose owner is not in the loaded scenes does nothing.
struct RewardEffects {
    static void skipMain();       // "SkipMain": one more level open in the menu's level panel
    static void skipGame();       // "SkipGame": the level being played counts as passed
    static void addCoins(int n);  // "Coin"
    static void doubleComplete(); // "DoubleComplete"
    static void doubleFail();     // "DoubleFail"
    static void unlockCar();      // "Car": the bike shown in the garage
    static void dozen();          // "Dozen": the next step of the twelve-video offer
};
