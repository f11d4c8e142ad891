#include "measurement/record/run_record_read.h"

#include "measurement/line/port_names.h"
#include "measurement/record/alarm_json.h"
#include "measurement/log/output_file.h"
#include "measurement/log/small_file_read.h"
#include "measurement/run_state.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vesk {

namespace {

// A record is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

std::optional<QJsonObject> RecordObject(const std::string& logPath, std::string* why)
{
    SmallFile file;
    if (!ReadSmallFile(RecordPathFor(logPath), kMaxRecordBytes, &file, why))
        return std::nullopt;
    if (!file.whole) {
        *why = "too large for a run record";
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(file.bytes), &error);
    if (!document.isObject()) {
        *why = error.error == QJsonParseError::NoError ? "not a JSON object" : error.errorString().toStdString();
        return std::nullopt;
    }
    return document.object();
}

// The local form keeps the run's own offset from UTC.
QDateTime InstantOf(const QJsonValue& value)
{
    return QDateTime::fromString(value.toObject().value("local").toString(), Qt::ISODateWithMs);
}

std::string TextOf(const QJsonObject& object, const char* key)
{
    return object.value(key).toString().toStdString();
}

std::uint64_t CountOf(const QJsonObject& counts, const char* key)
{
    const double n = counts.value(key).toDouble(0.0);
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

RunPort PortOf(const QJsonObject& port)
{
    const auto fact = [&port](const char* key) { return port.value(key).toString(); };
    return {TextOf(port, "name"),
            TextOf(port, "device"),
            TextOf(port, "opened"),
            {fact("byId"), fact("vendorId"), fact("productId"), fact("manufacturer"), fact("product"),
             fact("serialNumber")}};
}

void ReadCounts(const QJsonObject& counts, RunAccount* a)
{
    a->samplesTaken = CountOf(counts, "samplesTaken");
    a->samplesFailed = CountOf(counts, "samplesFailed");
    a->samplesSkipped = CountOf(counts, "samplesSkipped");
    a->lines.written = CountOf(counts, "linesWritten");
    a->lines.held = CountOf(counts, "linesHeld");
    a->lines.dropped = CountOf(counts, "linesDropped");
    a->lines.saved = CountOf(counts, "linesSaved");
    a->lines.savedTo = TextOf(counts, "savedTo");
    const std::string failure = TextOf(counts, "lastFailure");
    for (SampleFailure kind : {SampleFailure::NoReply, SampleFailure::CutOff, SampleFailure::LineDown}) {
        if (failure == SampleFailureName(kind))
            a->lastFailure = kind;
    }
}

void ReadGaps(const QJsonObject& record, RunAccount* a)
{
    for (const QJsonValue& item : record.value("disconnections").toArray()) {
        const QJsonObject o = item.toObject();
        const QJsonValue to = o.value("to_s");
        a->outages.push_back(
            {o.value("from_s").toDouble(), to.isDouble() ? std::optional(to.toDouble()) : std::nullopt});
    }
    for (const QJsonValue& item : record.value("interruptions").toArray()) {
        const QJsonObject o = item.toObject();
        a->interruptions.push_back({o.value("from_s").toDouble(), o.value("to_s").toDouble(),
                                    EndReasonNamed(TextOf(o, "ended")).value_or(RunEndReason::Running)});
    }
    for (const QJsonValue& item : record.value("resumptions").toArray())
        a->resumptions.push_back(InstantOf(item.toObject().value("at")));
}

std::optional<RunRecord> RecordFromObject(const QJsonObject& o, std::string* why)
{
    RunRecord r;
    RunAccount& a = r.account;
    const QJsonObject settings = o.value("settings").toObject();
    // A run without an end writes no measurement time.
    const int measurementTime = settings.value("untilStopped").toBool()
                                    ? kUntilStopped
                                    : settings.value("measurementTime_s").toInt(0);
    r.settings = {settings.value("interval_s").toInt(0), measurementTime,
                  settings.value("outputVoltage_V").toDouble(0.0), settings.value("chartChannel").toInt(0)};
    a.started = InstantOf(o.value("started"));
    a.port = PortOf(o.value("port").toObject());
    const QJsonObject end = o.value("end").toObject();
    const std::optional<RunEndReason> reason = EndReasonNamed(TextOf(end, "reason"));
    if (!a.started.isValid() || r.settings.interval <= 0 || r.settings.measurementTime <= 0 || !reason ||
        PortMap::PortNumber(a.port.name) == 0) {
        *why = "not a run record: its start, settings, port or end are missing";
        return std::nullopt;
    }
    a.end = *reason;
    a.ended = InstantOf(end.value("at"));
    a.endedAfter = end.value("elapsed_s").toDouble(0.0);
    a.lines.path = TextOf(o, "log");
    ReadCounts(o.value("counts").toObject(), &a);
    ReadGaps(o, &a);
    a.alarms = AlarmsFromArray(o.value("alarms").toArray());
    a.alarmsDropped = CountOf(o.value("counts").toObject(), "alarmsDropped");
    if (o.value("exitStatus").isDouble())
        a.exitStatus = o.value("exitStatus").toInt();
    return r;
}

} // namespace

std::optional<RunRecord> ParseRunRecord(const QByteArray& json, std::string* why)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        *why = "not a JSON object";
        return std::nullopt;
    }
    return RecordFromObject(document.object(), why);
}

RecordRead ReadRunRecord(const std::string& logPath)
{
    RecordRead read;
    const std::optional<QJsonObject> object = RecordObject(logPath, &read.why);
    if (!object)
        return read;
    read.record = RecordFromObject(*object, &read.why);
    read.lastWrite = QFileInfo(QString::fromStdString(RecordPathFor(logPath))).lastModified();
    return read;
}

RecordedStart ReadRecordedStart(const std::string& logPath)
{
    RecordedStart start;
    std::string why; // no record, or none to read: the chart goes without clock time
    const std::optional<QJsonObject> record = RecordObject(logPath, &why);
    if (!record)
        return start;
    start.started = InstantOf(record->value("started"));
    start.interval = record->value("settings").toObject().value("interval_s").toInt(0);
    return start;
}

} // namespace vesk
