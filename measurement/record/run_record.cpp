/*
 * Builds the JSON text of a run record from its settings and account. RecordJson gathers the
 * objects and lists that the helpers make, adds the limits and alarms from alarm_json, and returns
 * the whole as bytes; nothing here touches the disk. A value that is unknown or does not apply is
 * written as null and its key kept, so the record has the same top-level keys for every run.
 * Seconds since Start go through SecondsJson and local times through WithOffset, which settle
 * their form in one place.
 */
#include "measurement/record/run_record.h"

#include "common/app_identity.h"
#include "measurement/run_state.h"
#include "measurement/record/alarm_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <cmath>
#include <cstdlib>

namespace vesk {
namespace {

QJsonValue Text(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonValue Text(const std::string& text)
{
    return Text(QString::fromStdString(text));
}

// An instant twice: local with its UTC offset, and UTC, both to the ms.
QJsonValue Instant(const QDateTime& at)
{
    // An invalid instant, such as the end of a run still going on, becomes null instead of an
    // object with empty texts.
    if (!at.isValid())
        return QJsonValue();
    return QJsonObject{{"local", WithOffset(at)},
                       {"utc", at.toUTC().toString(Qt::ISODateWithMs)}};
}


QJsonObject PortObject(const RunPort& port)
{
    return {{"name", Text(port.name)},
            {"device", Text(port.device)},
            {"opened", Text(port.opened)},
            {"byId", Text(port.facts.byId)},
            {"vendorId", Text(port.facts.vendorId)},
            {"productId", Text(port.facts.productId)},
            {"manufacturer", Text(port.facts.manufacturer)},
            {"product", Text(port.facts.product)},
            {"serialNumber", Text(port.facts.serialNumber)}};
}

QJsonObject CountsObject(const RunAccount& a)
{
    // QJsonValue has no constructor for an unsigned 64-bit integer, so the counts go in as
    // doubles, which hold whole numbers exactly up to 2^53.
    return {{"samplesTaken", double(a.samplesTaken)},
            {"linesWritten", double(a.lines.written)},
            {"samplesFailed", double(a.samplesFailed)},
            {"lastFailure", a.lastFailure == SampleFailure::None ? QJsonValue() : SampleFailureName(a.lastFailure)},
            {"samplesSkipped", double(a.samplesSkipped)},
            {"linesHeld", double(a.lines.held)},
            {"linesDropped", double(a.lines.dropped)},
            {"linesSaved", double(a.lines.saved)},
            {"savedTo", Text(a.lines.savedTo)},
            {"alarmsDropped", double(a.alarmsDropped)}};
}

QJsonArray Disconnections(const RunAccount& a)
{
    QJsonArray list;
    for (const Outage& outage : a.outages)
        list.append(QJsonObject{{"from_s", SecondsJson(outage.from)}, {"to_s", outage.to ? SecondsJson(*outage.to) : QJsonValue()}});
    return list;
}

QJsonArray Interruptions(const RunAccount& a)
{
    // Unlike a disconnection, an interruption has both its ends, so to_s needs no null here.
    QJsonArray list;
    for (const Interruption& gap : a.interruptions)
        list.append(QJsonObject{
            {"from_s", SecondsJson(gap.from)}, {"to_s", SecondsJson(gap.to)}, {"ended", EndReasonName(gap.ended)}});
    return list;
}

QJsonArray Resumptions(const RunAccount& a)
{
    QJsonArray list;
    for (const QDateTime& at : a.resumptions)
        list.append(QJsonObject{{"at", Instant(at)}});
    return list;
}

} // namespace

QByteArray RecordJson(const RunRecord& r)
{
    const RunAccount& a = r.account;
    // While the run goes on endedAfter holds no real end, so elapsed_s is null; its initial 0
    // would read as a run of no length.
    const QJsonObject end{{"reason", EndReasonName(a.end)},
                          {"at", Instant(a.ended)},
                          {"elapsed_s", a.end == RunEndReason::Running ? QJsonValue() : SecondsJson(a.endedAfter)}};
    // kUntilStopped marks a run without a set length and is not a number of seconds, so the time
    // is written as null and a flag says why.
    const bool untilStopped = r.settings.measurementTime == kUntilStopped;
    const QJsonObject settings{{"interval_s", r.settings.interval},
                               {"measurementTime_s", untilStopped ? QJsonValue() : r.settings.measurementTime},
                               {"untilStopped", untilStopped},
                               {"outputVoltage_V", r.settings.voltage},
                               {"chartChannel", r.settings.channel}};
    const QJsonObject record{{"program", kAppName},
                             {"version", kAppVersion},
                             {"host", QSysInfo::machineHostName()},
                             {"log", Text(a.lines.path)},
                             {"started", Instant(a.started)},
                             {"port", PortObject(a.port)},
                             {"settings", settings},
                             {"end", end},
                             {"counts", CountsObject(a)},
                             {"disconnections", Disconnections(a)},
                             {"interruptions", Interruptions(a)},
                             {"resumptions", Resumptions(a)},
                             {"limits", LimitsObject(a.limits)},
                             {"alarms", AlarmsArray(a)},
                             {"exitStatus", a.exitStatus ? QJsonValue(*a.exitStatus) : QJsonValue()}};
    // QJsonObject keeps its keys sorted, so the text lists them by name, whatever their order
    // above.
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

QString WithOffset(const QDateTime& at, bool withMs)
{
    // An offset of -12600 s gives 210 minutes and so "-03:30". The sign is handled apart because
    // dividing a negative number would put a minus into the hours and the minutes both.
    const int offset = at.offsetFromUtc(); // s east of Greenwich
    const int minutes = std::abs(offset) / 60;
    // Qt's ISO format leaves the offset out for a local time, so it is put together by hand.
    return at.toString(withMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? '-' : '+')
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Seconds since Start to the ms, as the process clock counts them: a sum
// like 12.345 - 1.234 is written 11.111, not 11.110999999999999.
QJsonValue SecondsJson(double s)
{
    // Rounding in whole milliseconds and dividing again gives the double nearest to the short
    // decimal: 0.30000000000000004 becomes 300 and then 0.3.
    return std::round(s * 1000.0) / 1000.0;
}

} // namespace vesk
