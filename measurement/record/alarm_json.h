#pragma once
#include "measurement/record/run_account.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace vesk {

// The record's "limits": the limits in force, null where unset.
QJsonObject LimitsObject(const RunLimits& limits);
// The record's "alarms": each event's kind, from, to and worst value.
QJsonArray AlarmsArray(const RunAccount& account);
// The same read back: the events of a record, those of unknown kind left out.
std::vector<AlarmEvent> AlarmsFromArray(const QJsonArray& alarms);

} // namespace vesk
