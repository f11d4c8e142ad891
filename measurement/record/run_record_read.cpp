/*
 * Turns the JSON record beside a log back into a RunRecord, or into just its start and interval.
 * The shared path is ReadRecordObject: it reads the file, limits its size and parses it to a JSON
 * object, and its found and why travel up with the result. RecordFromObject then fills the record
 * through one RecordFields, which gathers refusals while reading goes on; Ok() is asked once,
 * after the last field. Values read straight from the JSON bypass that check, so a missing one
 * falls back to a default instead of refusing the record.
 */
#include "measurement/record/run_record_read.h"

#include "measurement/line/port_names.h"
#include "measurement/log/log_family.h"
#include "measurement/log/small_file_read.h"
#include "measurement/record/alarm_json.h"
#include "measurement/record/record_fields.h"
#include "measurement/run_state.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace vesk {

namespace {

// A record is a few hundred bytes, and a thousand events some 150 KB;
// anything far larger is not one.
constexpr std::size_t kMaxRecordBytes = 4 << 20;

std::optional<QJsonObject> ObjectOf(const QByteArray& bytes, std::string* why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A failed parse leaves a null document, so this one test catches both broken JSON and valid
    // JSON whose top level is an array.
    if (!document.isObject()) {
        *why = JsonTroubleText(bytes, error);
        return std::nullopt;
    }
    return document.object();
}

// The local form keeps the run's own offset from UTC.
QDateTime InstantOf(const QJsonValue& value)
{
    // A missing value, or one of another type, becomes an empty string here and so an invalid
    // QDateTime; nothing is refused.
    return QDateTime::fromString(value.toObject().value("local").toString(), Qt::ISODateWithMs);
}

std::string TextOf(const QJsonObject& object, const char* key)
{
    // Empty both when the key is absent and when its value is not a string.
    return object.value(key).toString().toStdString();
}

RunPort PortOf(RecordFields& f)
{
    const QJsonObject port = f.At("port").toObject();
    const auto fact = [&port](const char* key) { return port.value(key).toString(); };
    RunPort read{TextOf(port, "name"),
                 TextOf(port, "device"),
                 TextOf(port, "opened"),
                 {fact("byId"), fact("vendorId"), fact("productId"), fact("manufacturer"), fact("product"),
                  fact("serialNumber")}};
    // A continued run gets its port number back from this name, so a name that maps to 0 refuses
    // the record.
    if (PortMap::PortNumber(read.name) == 0)
        f.Refuse("port.name", "not a port of the Setup dialog, COM1 to COM" + std::to_string(PortMap::kPortCount));
    return read;
}

RunEndReason EndOf(RecordFields& f)
{
    if (const auto reason = EndReasonNamed(f.At("end.reason").toString().toStdString()))
        return *reason;
    std::string known;
    for (RunEndReason r : {RunEndReason::Running, RunEndReason::TimeUp, RunEndReason::Stopped,
                           RunEndReason::WindowClosed, RunEndReason::Signal})
        known += std::string(known.empty() ? "" : ", ") + EndReasonName(r);
    f.Refuse("end.reason", "not one of " + known);
    // A filler value: the refusal above makes RecordFromObject drop the whole record.
    return RunEndReason::Stopped;
}

void ReadCounts(RecordFields& f, RunAccount* a)
{
    a->samplesTaken = f.Count("counts.samplesTaken");
    a->samplesFailed = f.Count("counts.samplesFailed");
    a->samplesSkipped = f.Count("counts.samplesSkipped");
    a->lines.written = f.Count("counts.linesWritten");
    a->lines.held = f.Count("counts.linesHeld");
    a->lines.dropped = f.Count("counts.linesDropped");
    a->lines.saved = f.Count("counts.linesSaved");
    a->alarmsDropped = f.Count("counts.alarmsDropped");
    const QJsonObject counts = f.At("counts").toObject();
    a->lines.savedTo = TextOf(counts, "savedTo");
    // A missing or unknown failure name matches no kind and leaves lastFailure unset, without
    // refusing the record.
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
        // An outage without a numeric to_s is still open: {"from_s": 12.5} becomes from 12.5 with
        // no end, which a continued run closes later.
        const QJsonValue to = o.value("to_s");
        a->outages.push_back(
            {o.value("from_s").toDouble(), to.isDouble() ? std::optional(to.toDouble()) : std::nullopt});
    }
    for (const QJsonValue& item : record.value("interruptions").toArray()) {
        const QJsonObject o = item.toObject();
        // An unknown or missing "ended" counts as Running, the end a record carries until the run
        // writes another.
        a->interruptions.push_back({o.value("from_s").toDouble(), o.value("to_s").toDouble(),
                                    EndReasonNamed(TextOf(o, "ended")).value_or(RunEndReason::Running)});
    }
    for (const QJsonValue& item : record.value("resumptions").toArray())
        a->resumptions.push_back(InstantOf(item.toObject().value("at")));
}

// Each setting by the rule of the Setup dialog field (or View menu item)
// it came from: a continued run goes by them.
RunSettings SettingsOf(RecordFields& f)
{
    RunSettings s;
    s.interval = f.Whole("settings.interval_s", kIntervalRange);
    // A run without an end writes no measurement time.
    s.measurementTime =
        f.Flag("settings.untilStopped") ? kUntilStopped : f.Whole("settings.measurementTime_s", kMeasurementTimeRange);
    s.voltage = f.Number("settings.outputVoltage_V", kOutputVoltageRange);
    s.channel = f.Whole("settings.chartChannel", kChartChannelRange);
    return s;
}

std::optional<RunRecord> RecordFromObject(const QJsonObject& o, std::string* why)
{
    RecordFields f(o);
    RunRecord r;
    RunAccount& a = r.account;
    a.started = f.Instant("started.local");
    r.settings = SettingsOf(f);
    a.port = PortOf(f);
    a.end = EndOf(f);
    // The time and seconds of the end may be absent, as in a record whose run has not ended; they
    // then read as an invalid time and 0.
    a.ended = InstantOf(f.At("end.at"));
    a.endedAfter = f.At("end.elapsed_s").toDouble(0.0);
    a.lines.path = TextOf(o, "log");
    ReadCounts(f, &a);
    ReadGaps(o, &a);
    a.alarms = AlarmsFromArray(o.value("alarms").toArray());
    if (o.value("exitStatus").isDouble())
        a.exitStatus = o.value("exitStatus").toInt();
    // Must stay after the last read through f, since a refused field has left a filler in r that
    // may not reach a caller.
    if (!f.Ok()) {
        *why = f.Why();
        return std::nullopt;
    }
    return r;
}

} // namespace

RecordObject ReadRecordObject(const std::string& logPath)
{
    RecordObject read;
    const std::string path = RecordPathFor(logPath);
    // A FIFO or a device in the record's place is refused, never waited on.
    SmallFile file;
    if (!ReadSmallFile(path, kMaxRecordBytes, &file, &read.why)) {
        read.found = NothingAt(path) ? RecordFound::Missing : RecordFound::Unreadable;
        return read;
    }
    // Set ahead of the checks so that both early returns below carry it; only a parsed object
    // changes it to Read.
    read.found = RecordFound::Unreadable;
    if (!file.whole) {
        // The shift turns the byte limit back into MB: 4 << 20 bytes prints as 4.
        read.why = "larger than " + std::to_string(kMaxRecordBytes >> 20) + " MB, far beyond a run record";
        return read;
    }
    const std::optional<QJsonObject> object = ObjectOf(QByteArray::fromStdString(file.bytes), &read.why);
    if (!object)
        return read;
    read.found = RecordFound::Read;
    read.object = *object;
    return read;
}

std::optional<RunRecord> ParseRunRecord(const QByteArray& json, std::string* why)
{
    const std::optional<QJsonObject> object = ObjectOf(json, why);
    return object ? RecordFromObject(*object, why) : std::nullopt;
}

RecordRead ReadRunRecord(const std::string& logPath)
{
    RecordRead read;
    const RecordObject file = ReadRecordObject(logPath);
    read.found = file.found;
    read.why = file.why;
    if (file.found != RecordFound::Read)
        return read;
    read.record = RecordFromObject(file.object, &read.why);
    // The file parsed as JSON but a field was refused, so Read is taken back; why already holds
    // the reason.
    if (!read.record)
        read.found = RecordFound::Unreadable;
    // Also filled for a record refused by its fields, but left invalid when the file gave no
    // object at all.
    read.lastWrite = QFileInfo(QString::fromStdString(RecordPathFor(logPath))).lastModified();
    return read;
}

RecordedStart ReadRecordedStart(const std::string& logPath)
{
    RecordedStart start;
    const RecordObject file = ReadRecordObject(logPath);
    start.found = file.found;
    start.why = file.why;
    if (file.found != RecordFound::Read)
        return start;
    RecordFields f(file.object);
    start.started = f.Instant("started.local");
    // An absent interval is allowed and stays 0, unknown; one that is present must pass the range
    // rule or the record is unreadable.
    if (!f.At("settings.interval_s").isUndefined())
        start.interval = f.Whole("settings.interval_s", kIntervalRange);
    if (!f.Ok()) {
        // Replaces the whole result, so that a valid start time does not survive beside a bad
        // interval.
        start = {{}, 0, RecordFound::Unreadable, f.Why()};
    }
    return start;
}

std::string RecordTroubleText(const std::string& logPath, const RecordedStart& start)
{
    const std::string record = "the run record " + RecordPathFor(logPath);
    if (start.found == RecordFound::Missing)
        return record + " is missing";
    // Any state but Missing ends up here, so call it only when the start was not read.
    return record + " is unreadable (" + start.why + ")";
}

std::string UnreadableRecordText(const std::string& logPath, const std::string& why)
{
    return RecordPathFor(logPath) + " is not a readable run record: " + why;
}

} // namespace vesk
