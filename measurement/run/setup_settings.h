#pragma once
#include <string>

namespace vesk {

// The values one confirmed Setup dialog hands to a measurement run.
struct SetupSettings {
    int portIndex = 0;          // 0..3 for COM1..COM4
    int interval = 1;           // s between samples, 1..1000
    int measurementTime = 1000; // s, 10..10000000, or kUntilStopped (run_state.h) without a window
    std::string outputFile;     // as typed
    double voltage = 0.5;       // V, -10..10; stored, never sent
    // Continue the unfinished run in outputFile, with its recorded settings
    // instead of these; a new run when there is none to continue.
    bool resume = false;
};

} // namespace vesk
