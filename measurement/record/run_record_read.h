#pragma once
// What a reader of a log takes from the run record beside it: when 0 s was
// on the wall clock, and how often the run sampled.
#include <QDateTime>

#include <string>

namespace vesk {

struct RecordedStart {
    QDateTime started; // invalid when there is no readable record
    int interval = 0;  // s; 0 when unknown
};

RecordedStart ReadRecordedStart(const std::string& logPath);

} // namespace vesk
