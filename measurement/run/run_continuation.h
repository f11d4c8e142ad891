#pragma once
// What a Start that continues an unfinished run does with the log it finds:
// decided from the run's record, how far its log reaches and the wall clock
// now, before any file is touched.
#include "measurement/log/log_extent.h"
#include "measurement/record/run_record.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

struct Continuation {
    enum class Kind {
        Continue,    // the run goes on in its log
        TimeUp,      // its measurement time ended while it was interrupted
        ClockBehind, // the wall clock is behind the log's last line
        Finished,    // nothing to continue: no readable record, or a run that ended
    };
    Kind kind = Kind::Finished;
    RunRecord record;             // as read; empty for Finished without a record
    LogExtent extent;             // of the log as found
    double now = 0.0;             // s since the original Start, on the wall clock
    double interruptedFrom = 0.0; // s since Start: the last line, or the record's last write if later
    QDateTime nowAt;              // the wall clock now, in local time
    QDateTime lastLineAt;         // the wall-clock instant of the last line (ClockBehind)
    QDateTime endsAt;             // the original Start plus the measurement time

    // A record that says the run was cut short (the process died, or a
    // signal stopped it); the others ended as the user or the time wanted.
    bool Continuable() const { return kind != Kind::Finished; }
};

// The decision itself. recordWritten: when the record file was last written.
Continuation PlanContinuation(const std::optional<RunRecord>& record, const QDateTime& recordWritten,
                              const LogExtent& extent, std::int64_t wallNowMs);

// The same for the log at logPath, its record and extent read from the disk.
Continuation ContinuationOf(const std::string& logPath, std::int64_t wallNowMs);

// "the wall clock (2026-12-15T11:00:00+01:00) is behind the log's last line
// (2026-12-15T12:00:05+01:00): not continuing, so that times do not go
// backwards", the reason a Start that would continue gives.
std::string ClockBehindText(const Continuation& plan);

// "The measurement time of /data/run.txt ended at 2026-12-22T13:05:01+01:00
// while the run was interrupted: closed as time-up, nothing sampled".
std::string TimeUpText(const Continuation& plan, const std::string& logPath);

} // namespace vesk
