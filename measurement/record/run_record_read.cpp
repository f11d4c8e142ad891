#include "measurement/record/run_record_read.h"

#include "measurement/record/run_record.h"
#include "measurement/log/output_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace vesk {

RecordedStart ReadRecordedStart(const std::string& logPath)
{
    RecordedStart start;
    QFile file(QString::fromStdString(RecordPathFor(logPath)));
    // A record is a few hundred bytes; anything far larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return start;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    // The local form keeps the run's own offset from UTC.
    start.started = QDateTime::fromString(record.value("started").toObject().value("local").toString(),
                                          Qt::ISODateWithMs);
    start.interval = record.value("settings").toObject().value("interval_s").toInt(0);
    return start;
}

} // namespace vesk
