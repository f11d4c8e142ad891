/*
 * Picks the limits and the alarm spans out of the run record's JSON. A missing key or a wrong type
 * becomes an empty object, array or value instead of an error, so a partial record gives a partial
 * overlay.
 */
#include "app/whole_run/record_overlay.h"

#include "measurement/record/run_record_read.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vesk {
namespace {

std::optional<double> Limit(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

} // namespace

RunOverlay ReadRecordOverlay(const std::string& logPath, double lastTime)
{
    RunOverlay overlay;
    // Without a readable record the chart goes without limits: the read-out says why.
    const QJsonObject record = ReadRecordObject(logPath).object;
    const QJsonObject limits = record.value(QLatin1String("limits")).toObject();
    overlay.low = Limit(limits.value(QLatin1String("low_Ohm")));
    overlay.high = Limit(limits.value(QLatin1String("high_Ohm")));
    for (const QJsonValue& entry : record.value(QLatin1String("alarms")).toArray()) {
        const QJsonObject alarm = entry.toObject();
        // Without a number here the alarm is still open: from_s 40 with lastTime 100 gives a span
        // of 40 to 100 s.
        const QJsonValue to = alarm.value(QLatin1String("to_s"));
        overlay.spans.push_back({alarm.value(QLatin1String("from_s")).toDouble(),
                                 to.isDouble() ? to.toDouble() : lastTime,
                                 alarm.value(QLatin1String("kind")).toString() == QLatin1String("silent")});
    }
    return overlay;
}

} // namespace vesk
