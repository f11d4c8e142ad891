#pragma once
// The run record beside a log, read back: whole, for a run that is to be
// continued, or only when 0 s was on the wall clock and how often the run
// sampled, for a reader of the log. A record is read, missing (nothing
// stands at its name) or unreadable, and an unreadable one says why.
#include "measurement/record/run_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>

#include <optional>
#include <string>

namespace vesk {

enum class RecordFound { Read, Missing, Unreadable };

// The record's object as found, for a reader that takes its own parts of
// it (the chart's limits and events); empty unless Read.
struct RecordObject {
    RecordFound found = RecordFound::Missing;
    QJsonObject object;
    std::string why; // Unreadable: the reason
};

RecordObject ReadRecordObject(const std::string& logPath);

struct RecordedStart {
    QDateTime started; // invalid unless found is Read
    int interval = 0;  // s; 0 when unknown
    RecordFound found = RecordFound::Missing;
    std::string why;   // Unreadable: the reason
};

// A record that gives no valid start (or a bad interval) is unreadable.
RecordedStart ReadRecordedStart(const std::string& logPath);

// "the run record /data/run.txt.json is missing", or "... is unreadable
// (the file ends at byte 612 inside an object)": said by a reader that goes
// on without it.
std::string RecordTroubleText(const std::string& logPath, const RecordedStart& start);

// "/data/run.txt.json is not a readable run record: the file ends at byte
// 612 inside an object".
std::string UnreadableRecordText(const std::string& logPath, const std::string& why);

// A record as read: a run record only when found is Read; lastWrite is
// when the file was last written.
struct RecordRead {
    RecordFound found = RecordFound::Missing;
    std::optional<RunRecord> record;
    std::string why; // Unreadable: the reason
    QDateTime lastWrite;
};

RecordRead ReadRunRecord(const std::string& logPath);

// The record in a record file's bytes; none, with the reason, when they
// are not one: not a JSON object, a value missing, of the wrong type or
// outside the rule of the option it came from.
std::optional<RunRecord> ParseRunRecord(const QByteArray& json, std::string* why);

} // namespace vesk
