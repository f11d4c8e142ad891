#include "measurement/record/run_record.h"

#include "common/app_identity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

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
    if (!at.isValid())
        return QJsonValue();
    return QJsonObject{{"local", WithOffset(at)},
                       {"utc", at.toUTC().toString(Qt::ISODateWithMs)}};
}

QJsonObject PortObject(const RunRecord& r)
{
    return {{"name", Text(r.portName)},
            {"device", Text(r.device)},
            {"opened", Text(r.openedPath)},
            {"byId", Text(r.facts.byId)},
            {"vendorId", Text(r.facts.vendorId)},
            {"productId", Text(r.facts.productId)},
            {"manufacturer", Text(r.facts.manufacturer)},
            {"product", Text(r.facts.product)},
            {"serialNumber", Text(r.facts.serialNumber)}};
}

QJsonObject CountsObject(const RunRecord& r)
{
    return {{"samplesTaken", double(r.samplesTaken)},
            {"linesWritten", double(r.linesWritten)},
            {"samplesFailed", double(r.samplesFailed)},
            {"lastFailure", r.lastFailure == SampleFailure::None ? QJsonValue() : SampleFailureName(r.lastFailure)},
            {"samplesSkipped", double(r.samplesSkipped)},
            {"linesHeld", double(r.linesHeld)},
            {"linesDropped", double(r.linesDropped)},
            {"linesSaved", double(r.linesSaved)},
            {"savedTo", r.savedTo.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(r.savedTo))}};
}

QJsonArray Disconnections(const RunRecord& r)
{
    QJsonArray list;
    for (const RunRecord::Outage& outage : r.disconnections)
        list.append(QJsonObject{{"from_s", outage.from}, {"to_s", outage.to ? QJsonValue(*outage.to) : QJsonValue()}});
    return list;
}

} // namespace

const char* EndReasonName(RunEndReason reason)
{
    switch (reason) {
    case RunEndReason::Running: return "running";
    case RunEndReason::TimeUp: return "time-up";
    case RunEndReason::Stopped: return "stopped";
    case RunEndReason::WindowClosed: return "window-closed";
    case RunEndReason::Signal: return "signal";
    }
    return "running";
}

const char* SampleFailureName(SampleFailure failure)
{
    switch (failure) {
    case SampleFailure::None: return "none";
    case SampleFailure::NoReply: return "no-reply";
    case SampleFailure::CutOff: return "cut-off";
    case SampleFailure::LineDown: return "disconnected";
    }
    return "none";
}

QByteArray RecordJson(const RunRecord& r)
{
    const QJsonObject end{{"reason", EndReasonName(r.end)},
                          {"at", Instant(r.ended)},
                          {"elapsed_s", r.end == RunEndReason::Running ? QJsonValue() : QJsonValue(r.endedAfter)}};
    const QJsonObject settings{{"interval_s", r.interval},
                               {"measurementTime_s", r.measurementTime},
                               {"outputVoltage_V", r.voltage},
                               {"chartChannel", r.channel}};
    const QJsonObject record{{"program", kAppName},
                             {"version", kAppVersion},
                             {"host", QSysInfo::machineHostName()},
                             {"log", Text(r.log)},
                             {"started", Instant(r.started)},
                             {"port", PortObject(r)},
                             {"settings", settings},
                             {"end", end},
                             {"counts", CountsObject(r)},
                             {"disconnections", Disconnections(r)},
                             {"exitStatus", r.exitStatus ? QJsonValue(*r.exitStatus) : QJsonValue()}};
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

QString WithOffset(const QDateTime& at, bool withMs)
{
    const int offset = at.offsetFromUtc(); // s east of Greenwich
    const int minutes = std::abs(offset) / 60;
    return at.toString(withMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? '-' : '+')
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vesk
