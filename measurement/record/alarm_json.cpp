#include "measurement/record/alarm_json.h"

#include <cmath>

namespace vesk {
namespace {

QJsonValue Optional(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// As the record's other seconds: to the ms.
QJsonValue Seconds(double s)
{
    return std::round(s * 1000.0) / 1000.0;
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
                                {"from_s", Seconds(event.from)},
                                {"to_s", event.to ? Seconds(*event.to) : QJsonValue()},
                                {"worst_Ohm", Worst(event.worst)},
                                {"limit", event.limit}});
    return list;
}

} // namespace vesk
