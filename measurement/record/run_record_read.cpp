#include "measurement/record/run_record_read.h"

#include "measurement/log/output_file.h"
#include "measurement/log/small_file_read.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vesk {

namespace {

// A record is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

} // namespace

RecordedStart ReadRecordedStart(const std::string& logPath)
{
    RecordedStart start;
    SmallFile file;
    std::string reason; // no record, or none to read: the chart goes without clock time
    if (!ReadSmallFile(RecordPathFor(logPath), kMaxRecordBytes, &file, &reason) || !file.whole)
        return start;
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(file.bytes)).object();
    // The local form keeps the run's own offset from UTC.
    start.started = QDateTime::fromString(record.value("started").toObject().value("local").toString(),
                                          Qt::ISODateWithMs);
    start.interval = record.value("settings").toObject().value("interval_s").toInt(0);
    return start;
}

} // namespace vesk
