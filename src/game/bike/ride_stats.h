#pragma once
// What a ride achieved, for the --report file and the ride benchmark: where the player's
// bike is, how fast it goes, flips counted, whether it crashed or saw the finish. Kept by a
// subsystem that reads the controller's flags after every frame, the way the level manager
// polls them.
#include <cstdint>

struct RideStats {
    float bikeX = 0.0f, bikeY = 0.0f, speed = 0.0f;
    int flips = 0;
    bool crashed = false;
    bool finishSeen = false;
    double finishTime = -1.0; // simulated seconds at the first finish, -1 when never
    double simulatedSeconds = 0.0;

    static RideStats& current();
    static void reset();
};
