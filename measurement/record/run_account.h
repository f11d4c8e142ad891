#pragma once
#include "measurement/limits/alarm_event.h"
#include "measurement/limits/run_limits.h"
#include "measurement/line/device_facts.h"
#include "measurement/log/log_lines.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// How a run ended, as its record names it; Running until it has.
enum class RunEndReason { Running, TimeUp, Stopped, WindowClosed, Signal };
const char* EndReasonName(RunEndReason reason); // "running", "time-up", ...
// The reason a record names; none for a name it does not know.
std::optional<RunEndReason> EndReasonNamed(const std::string& name);

// Why the latest failed sample gave no value.
enum class SampleFailure { None, NoReply, CutOff, LineDown };
const char* SampleFailureName(SampleFailure failure); // "no-reply", ...

// The port a run went by, as found at Start.
struct RunPort {
    std::string name;   // "COM1"
    std::string device; // as bound
    std::string opened; // its true name, as opened
    DeviceFacts facts;  // what the system knew of it; empty for a run without a record

    // "COM1 (/dev/ttyUSB0)": the port as the user chose it and the device it stands for.
    std::string Described() const;
};

// A time the line was down, in seconds since Start: from the sample that
// found it gone to the one that opened it again, or to the end.
struct Outage {
    double from;
    std::optional<double> to; // none while the line is still down
};

// A time the run's process was gone (a crash, a power cut, a signal) before
// the run was continued, in seconds since Start: from its last line (or
// its record's last write, whichever is later) to the continued start.
struct Interruption {
    double from;
    double to;
    RunEndReason ended; // how the record had it: Running (the process died) or Signal
};

// The account of one run: what it took, what reached the log, when the line
// was down and how it ended. A plain value: the run keeps it up to date, and
// the record, the notices and the front ends read it, so that each can be
// built and checked without a run.
struct RunAccount {
    QDateTime started; // the instant that 0 s in the log stands for; invalid before the first run
    RunPort port;

    // Samples that fell due: taken (each logged or held for the log), and
    // failed (no usable reply, or the line was down), of which those
    // without a usable reply; and those not taken at all because their
    // second went by while a read held the thread.
    std::uint64_t samplesTaken = 0;
    std::uint64_t samplesFailed = 0;
    std::uint64_t samplesWithoutReply = 0;
    std::uint64_t samplesSkipped = 0;
    LogLines lines;

    // Oldest first; only the last can be open.
    std::vector<Outage> outages;
    // A continued run: its interruptions and when each continuation began,
    // oldest first; both empty for a run that went on in one process.
    std::vector<Interruption> interruptions;
    std::vector<QDateTime> resumptions;

    // The limits in force (the latest, when they changed during the run),
    // the events they made in the order of their starts, and how many of
    // the oldest were dropped to keep the list short.
    RunLimits limits;
    std::vector<AlarmEvent> alarms;
    std::uint64_t alarmsDropped = 0;

    SampleFailure lastFailure = SampleFailure::None; // kind of the latest failed sample
    bool failing = false;                            // the latest due sample failed

    RunEndReason end = RunEndReason::Running;
    QDateTime ended;         // invalid while running
    double endedAfter = 0.0; // s since Start, at the end
    std::optional<int> exitStatus; // runs without a window, once they end

    // The run record beside a regular-file log (empty: none) and why its
    // latest write failed (empty after one that worked).
    std::string recordPath;
    std::string recordTrouble;

    // Since when the line is down, in seconds since Start; none while it is up.
    std::optional<double> DownSince() const;
    // The outages that have ended, in all, in seconds.
    double SecondsDisconnected() const;
    // The line was down and came back (or the run ended) at least once.
    bool HasEndedOutage() const;
};

} // namespace vesk
