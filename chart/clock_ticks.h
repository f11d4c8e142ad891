#pragma once
// Ticks of a time axis in wall-clock time: round steps of the local clock
// (whole seconds to days), labelled with the time of day and with the date
// where it changes.
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <vector>

namespace vesk {

struct ClockTick {
    std::int64_t utcMs = 0; // the instant, ms since 1970 UTC
    QString label;
};

// The ticks from fromUtcMs to toUtcMs (both included) on the clock of zone,
// at the shortest round step that leaves at most maxIntervals steps in the
// span: 1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h;
// 1, 2, 7, 14, 28 days and doublings of that. Steps up to an hour fall on
// the local clock's round instants, so a repeated hour is ticked twice;
// longer steps fall on round local hours and midnights, skipping one that a
// change of offset leaves out. Labels: "14:05", "14:05:30" for steps under a
// minute, "18 Dec" for steps of days; the first label and every one whose
// local date differs from the tick before name the date ("18 Dec 00:00"),
// and a year that changes is written ("1 Jan 2027").
std::vector<ClockTick> ClockTicks(std::int64_t fromUtcMs, std::int64_t toUtcMs, const QTimeZone& zone,
                                  int maxIntervals = 8);

// The time axis's title for zone: "Time (Europe/Berlin)".
QString ClockAxisTitle(const QTimeZone& zone);

} // namespace vesk
