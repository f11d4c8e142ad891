#pragma once
// The run record beside a log, read back: whole, for a run that is to be
// continued, or only when 0 s was on the wall clock and how often the run
// sampled, for a reader of the log.
#include "measurement/record/run_record.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <string>

namespace vesk {

struct RecordedStart {
    QDateTime started; // invalid when there is no readable record
    int interval = 0;  // s; 0 when unknown
};

RecordedStart ReadRecordedStart(const std::string& logPath);

// A record as read: none, with the reason, when there is none or it is not
// one; lastWrite is when the file was last written.
struct RecordRead {
    std::optional<RunRecord> record;
    std::string why;
    QDateTime lastWrite;
};

RecordRead ReadRunRecord(const std::string& logPath);

// The record in a record file's bytes; none, with the reason, when they
// are not one (a start, settings and an end are needed).
std::optional<RunRecord> ParseRunRecord(const QByteArray& json, std::string* why);

} // namespace vesk
