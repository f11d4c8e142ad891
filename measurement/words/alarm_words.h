#pragma once
#include "measurement/limits/alarm_tracker.h"
#include "measurement/limits/run_limits.h"

#include <QDateTime>

#include <optional>
#include <string>

namespace vesk {

// What the user reads of a run's limits and their events: the message pane,
// standard error and the journal, the service's status. started is the
// instant 0 s of the run stands for, so that times read as the clock's.

// "Above the high limit of 2000 Ohm since 14:03:05: 2500 Ohm" when an event
// starts; "Back inside the limits at 14:05:00 (above the high limit of 2000
// Ohm since 14:03:05, worst 2600 Ohm)" when it ends. Silence: "No good
// sample since 14:03:05 (60 s and more)", "Good samples again at 14:05:00
// (none since 14:03:05)".
std::string AlarmNotice(const AlarmChange& change, const QDateTime& started);

// The events open now, for a status line: "above the high limit since
// 14:03:05; silent since 14:04:00"; empty when there are none.
std::string OpenAlarms(const AlarmTracker& tracker, const QDateTime& started, const QDateTime& now);

// An event open now, for the message pane: "Above the high limit of 2000
// Ohm since 14:03:05, worst 2600 Ohm", or the silence's start notice.
std::string OpenAlarmNotice(const AlarmEvent& event, const QDateTime& started, const QDateTime& now);

// The run's times and, after a line break, its LimitsLine when it has
// limits; empty without times.
std::string WithLimits(const std::string& times, const RunLimits& limits);

// "Limits: low 1000 Ohm, high 2000 Ohm, silent after 60 s" or "Limits: none".
std::string LimitsLine(const RunLimits& limits);

// A time of the run on the clock: "14:03:05", with the date when it is not
// the day of `now` ("2026-12-14 23:59:01").
std::string ClockTime(const QDateTime& started, double seconds, const QDateTime& now);

} // namespace vesk
