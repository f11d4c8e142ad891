#pragma once
// What a Start that continues an unfinished run does with the log it finds:
// decided from the run's record, how far its log reaches and the wall clock
// now, before any file is touched.
#include "measurement/log/log_extent.h"
#include "measurement/record/run_record.h"
#include "measurement/record/run_record_read.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

struct Continuation {
    enum class Kind {
        Continue,    // the run goes on in its log
        TimeUp,      // its measurement time ended while it was interrupted
        ClockBehind, // the wall clock is behind the log's last line, or the run's start
        LogMissing,  // the log is not there, or cannot be read
        LogShort,    // the log holds fewer lines than the record says were written
        LogTail,     // the log ends in bytes that are neither a torn line nor NUL padding
        Unreadable,  // a record stands beside the log, but it is not one that can be read
        NoRecord,    // no record beside the log
        Finished,    // the record's run ended: its time was up, Stop, or the window closed
    };
    Kind kind = Kind::NoRecord;
    RunRecord record;             // as read; empty without a readable record
    std::string recordTrouble;    // Unreadable: why
    LogExtent extent;             // of the log as found
    std::uint64_t linesInLog = 0; // whole lines, up to extent.wholeBytes
    double now = 0.0;             // s since the original Start, on the wall clock
    double interruptedFrom = 0.0; // s since Start: the last line, or the record's last write if later
    QDateTime nowAt;              // the wall clock now, in local time
    QDateTime lastLineAt;         // the wall-clock instant of the last line (ClockBehind)
    QDateTime endsAt;             // the original Start plus the measurement time

    // The record says the run was cut short (the process died, or a signal
    // stopped it): a continuing Start goes by the record, whether it goes on,
    // closes the run or refuses. The others ended as the user or the time
    // wanted, or have no record to go by.
    bool Continuable() const { return kind != Kind::Unreadable && kind != Kind::NoRecord && kind != Kind::Finished; }
    // A continuing Start refuses, saying why (RefusalText), and changes nothing.
    bool Refused() const { return Continuable() && kind != Kind::Continue && kind != Kind::TimeUp; }
};

// The decision itself. linesInLog: the whole lines the log holds.
Continuation PlanContinuation(const RecordRead& record, const LogExtent& extent, std::uint64_t linesInLog,
                              std::int64_t wallNowMs);

// The same for the log at logPath, its record, extent and lines read from
// the disk (the lines only where the record does not say the run ended).
Continuation ContinuationOf(const std::string& logPath, std::int64_t wallNowMs);

// Why a continuing Start refuses (a Refused() plan, or an Unreadable one):
// "the log holds 3 lines, but its record says 28 were written to it:
// nothing was changed".
std::string RefusalText(const Continuation& plan, const std::string& logPath);

// "The measurement time of /data/run.txt ended at 2026-12-22T13:05:01+01:00
// while the run was interrupted: closed as time-up, nothing sampled".
std::string TimeUpText(const Continuation& plan, const std::string& logPath);

} // namespace vesk
