#pragma once
#include "measurement/record/run_account.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vesk {

// The record's "limits": the limits in force, null where unset.
QJsonObject LimitsObject(const RunLimits& limits);
// The record's "alarms": each event's kind, from, to and worst value.
QJsonArray AlarmsArray(const RunAccount& account);

} // namespace vesk
