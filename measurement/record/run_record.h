#pragma once
#include "measurement/line/device_facts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// How a run ended, as its record names it; Running until it has.
enum class RunEndReason { Running, TimeUp, Stopped, WindowClosed, Signal };
const char* EndReasonName(RunEndReason reason); // "running", "time-up", ...

// Why the latest failed sample gave no value.
enum class SampleFailure { None, NoReply, CutOff, LineDown };
const char* SampleFailureName(SampleFailure failure); // "no-reply", ...

// Everything the record of one run says, taken from the run.
struct RunRecord {
    std::string log;        // the log's full path
    QDateTime started;      // the instant that 0 s in the log stands for
    std::string portName;   // "COM1"
    std::string device;     // as bound
    std::string openedPath; // its true name, as opened
    DeviceFacts facts;
    int interval = 0;        // s
    int measurementTime = 0; // s
    double voltage = 0.0;    // V
    int channel = 0;         // 0..3
    RunEndReason end = RunEndReason::Running;
    QDateTime ended;        // invalid while running
    double endedAfter = 0;  // s since Start, at the end
    std::uint64_t samplesTaken = 0;
    std::uint64_t linesWritten = 0;
    std::uint64_t samplesFailed = 0;
    SampleFailure lastFailure = SampleFailure::None;
    std::uint64_t samplesSkipped = 0;
    std::uint64_t linesHeld = 0;
    std::uint64_t linesDropped = 0;
    std::uint64_t linesSaved = 0; // held at the end, then saved to another file
    std::string savedTo;
    struct Outage {
        double from;               // s since Start
        std::optional<double> to;  // none while the line is still down
    };
    std::vector<Outage> disconnections;
    std::optional<int> exitStatus; // runs without a window, once they end
};

// The record as a JSON object, indented, ending with a newline.
QByteArray RecordJson(const RunRecord& record);

// "2026-12-15T13:05:01.123+01:00": local time with its offset from UTC,
// written out even where it is zero; without ".123" when withMs is false.
QString WithOffset(const QDateTime& at, bool withMs = true);

} // namespace vesk
