/*
 * Turns a run's limits and alarm events into JSON for its record, and reads the events back. Both
 * directions share the same conventions: null stands for a value that is absent, and the text
 * "NaN" for a worst value that is not a number. A change to a key or to either convention has to
 * be made on both sides, or events are lost or altered on reading.
 */
#include "measurement/record/alarm_json.h"

#include "measurement/record/run_record.h"

#include <cmath>

namespace vesk {
namespace {

QJsonValue Optional(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// JSON has no not-a-number; the reply that gave one is named instead.
QJsonValue Worst(const std::optional<double>& worst)
{
    if (!worst)
        return QJsonValue();
    if (std::isnan(*worst))
        return QStringLiteral("NaN");
    return *worst;
}

std::optional<double> OptionalOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    // For anything but a string toString gives an empty one, so null and a missing key both come
    // out as no value.
    if (value.toString() == QLatin1String("NaN"))
        return std::nan("");
    return std::nullopt;
}

} // namespace

QJsonObject LimitsObject(const RunLimits& limits)
{
    return {{"low_Ohm", Optional(limits.low)},
            {"high_Ohm", Optional(limits.high)},
            {"stale_s", limits.staleSeconds ? QJsonValue(*limits.staleSeconds) : QJsonValue()}};
}

QJsonArray AlarmsArray(const RunAccount& account)
{
    QJsonArray list;
    for (const AlarmEvent& event : account.alarms)
        list.append(QJsonObject{{"kind", AlarmKindName(event.kind)},
                                {"from_s", SecondsJson(event.from)},
                                {"to_s", event.to ? SecondsJson(*event.to) : QJsonValue()},
                                {"worst_Ohm", Worst(event.worst)},
                                {"limit", event.limit}});
    return list;
}

std::vector<AlarmEvent> AlarmsFromArray(const QJsonArray& alarms)
{
    std::vector<AlarmEvent> events;
    for (const QJsonValue& item : alarms) {
        const QJsonObject o = item.toObject();
        const QString kind = o.value("kind").toString();
        AlarmEvent event;
        // An event of kind "high" keeps the kind a new AlarmEvent starts with; the last test only
        // lets it past the continue that drops unknown kinds.
        if (kind == QLatin1String("low"))
            event.kind = AlarmKind::Low;
        else if (kind == QLatin1String("silent"))
            event.kind = AlarmKind::Silent;
        else if (kind != QLatin1String("high"))
            continue;
        event.from = o.value("from_s").toDouble();
        event.to = OptionalOf(o.value("to_s"));
        event.worst = OptionalOf(o.value("worst_Ohm"));
        event.limit = o.value("limit").toDouble();
        events.push_back(event);
    }
    return events;
}

} // namespace vesk
