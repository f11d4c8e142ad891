#pragma once
#include <limits>

namespace vesk {

class ISerialDevice;

// The period of the run's tick: one tick stands for one second of the run.
inline constexpr int kTickMs = 1000;

// The measurement time of a run without an end: the tick count never gets
// past it, so only Stop or a signal ends the run.
inline constexpr int kUntilStopped = std::numeric_limits<int>::max();

// The state of the measurement run: one record for the whole process,
// never saved.
struct RunState {
    int running = 0;
    ISerialDevice* portHandle = nullptr; // the open port during a run, else none
    int portNumber = 1;                  // n of COMn, 1..4
    int sampleInterval = 1;              // ticks between samples
    int measurementTime = 1000;          // ticks a run lasts; kUntilStopped: no end
    int tickCount = 0;
    int sampleCount = 0;                 // valid history entries, 0..100
    double startTime = 0.0;              // s, process clock at Start
    double elapsedTime = 0.0;            // s, time of the latest sample
    double reading[4] = {0.0, 0.0, 0.0, 0.0}; // [0] is reply field 1 x 1000 (ohms)
    int timerPending = 1;                // the view's timer is not armed yet
    // The latest sample brought no value at all (silent instrument or
    // garbage): nothing was logged for it and the window says so.
    int lastSampleFailed = 0;
    // The line hung up (adapter unplugged) and the port is closed; each
    // sample that falls due tries once to open it again.
    int disconnected = 0;
};

// The latest samples, oldest first; entries 0..sampleCount-1 are valid.
struct SampleHistory {
    static constexpr int kCapacity = 256; // storage; the window uses 100
    static constexpr int kWindow = 100;
    double time[kCapacity] = {};           // s since Start
    double channel[4][kCapacity] = {};     // reading[k] of each sample
};

RunState& TheRunState();
SampleHistory& TheSampleHistory();

} // namespace vesk
