/*
 * Turns a span of UTC milliseconds into labelled axis ticks that are round on a zone's local
 * clock. ClockTicks picks a step from the span's length, then collects the instants by one of two
 * searches: steps up to an hour walk along UTC and test the local time, longer ones walk along
 * local dates and convert back to UTC. The instants come out in rising order, which the labels
 * rely on, since each is worded by comparison with the tick before it.
 */
#include "chart/clock_ticks.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>

namespace vesk {

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// The round steps, shortest first; days beyond the last double.
constexpr std::array<std::int64_t, 22> kSteps = {
    kSecond,     2 * kSecond,  5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond, kMinute, 2 * kMinute,
    5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,        2 * kHour,    3 * kHour, 6 * kHour,
    12 * kHour,  kDay,         2 * kDay,     7 * kDay,     14 * kDay,    28 * kDay};

// The division drops the remainder, so it counts whole steps in the span. For one hour and a limit
// of 8, steps of 5 minutes give 12 and are refused; 10 minutes give 6 and are taken.
std::int64_t StepFor(std::int64_t span, int maxIntervals)
{
    // A limit of zero or less counts as one; a negative limit could never be met by the doubling
    // below.
    const std::int64_t most = std::max(1, maxIntervals);
    for (const std::int64_t step : kSteps)
        if (span / step <= most)
            return step;
    std::int64_t step = kSteps.back();
    // Doubling 28 days keeps the step a multiple of 7, so these ticks still fall on Mondays.
    while (span / step > most)
        step *= 2;
    return step;
}

std::int64_t FloorTo(std::int64_t v, std::int64_t step)
{
    // Integer division rounds towards zero, which is up for instants before 1970: -1 with a step
    // of 1000 gives q = 0, and the correction makes the result -1000.
    const std::int64_t q = v / step;
    return (q * step > v ? q - 1 : q) * step;
}

// Steps up to an hour: every instant whose local time of day is a multiple
// of the step. Offsets are whole quarters of an hour, so candidates a
// quarter apart (or a step, when shorter) meet them all.
std::vector<std::int64_t> ShortStepInstants(std::int64_t from, std::int64_t to, std::int64_t step,
                                            const QTimeZone& zone)
{
    const std::int64_t probe = std::min(step, 15 * kMinute);
    std::vector<std::int64_t> at;
    for (std::int64_t t = FloorTo(from, probe) + (FloorTo(from, probe) < from ? probe : 0); t <= to; t += probe) {
        // The offset comes in seconds. At +5:30, 00:30 UTC becomes 06:00 local and is a tick for
        // an hourly step, while 00:00 UTC becomes 05:30 and is not.
        const std::int64_t local = t + zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(t, Qt::UTC)) * kSecond;
        if (local - FloorTo(local, step) == 0)
            at.push_back(t);
    }
    return at;
}

// Longer steps: round local hours of each local day, and midnights of days
// counted from a Monday (day 0 of the Julian count is one).
std::vector<std::int64_t> LongStepInstants(std::int64_t from, std::int64_t to, std::int64_t step,
                                           const QTimeZone& zone)
{
    std::vector<std::int64_t> at;
    // One day of margin before the start; the range test below drops what falls too early.
    const QDate first = QDateTime::fromMSecsSinceEpoch(from, zone).date().addDays(-1);
    const QDate last = QDateTime::fromMSecsSinceEpoch(to, zone).date();
    const std::int64_t days = step / kDay;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (days > 0 && d.toJulianDay() % days != 0)
            continue;
        // Steps of whole days take midnight alone; shorter ones start again from midnight on every
        // date.
        for (std::int64_t h = 0; h < 24; h += days > 0 ? 24 : step / kHour) {
            const QTime time(static_cast<int>(h), 0);
            const QDateTime dt(d, time, zone);
            if (!dt.isValid() || dt.time() != time || dt.date() != d)
                continue; // left out by a change of offset
            const std::int64_t t = dt.toMSecsSinceEpoch();
            if (t >= from && t <= to && (at.empty() || t > at.back()))
                at.push_back(t);
        }
    }
    return at;
}

QString LabelOf(const QDateTime& local, std::int64_t step, const QDateTime* before)
{
    // The C locale keeps month names in English whatever the user's language.
    const QLocale c = QLocale::c();
    const bool newDate = before == nullptr || before->date() != local.date();
    const bool newYear = before != nullptr && before->date().year() != local.date().year();
    const QString date = c.toString(local.date(), newYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM"));
    if (step >= kDay)
        return date;
    const QString time = c.toString(local.time(), step < kMinute ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return newDate ? date + QLatin1Char(' ') + time : time;
}

} // namespace

std::vector<ClockTick> ClockTicks(std::int64_t fromUtcMs, std::int64_t toUtcMs, const QTimeZone& zone,
                                  int maxIntervals)
{
    std::vector<ClockTick> ticks;
    if (toUtcMs < fromUtcMs || !zone.isValid())
        return ticks;
    const std::int64_t step = StepFor(toUtcMs - fromUtcMs, maxIntervals);
    const std::vector<std::int64_t> at = step <= kHour ? ShortStepInstants(fromUtcMs, toUtcMs, step, zone)
                                                       : LongStepInstants(fromUtcMs, toUtcMs, step, zone);
    // Starts out invalid, so the first label gets no predecessor and names its date.
    QDateTime before;
    for (const std::int64_t t : at) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(t, zone);
        ticks.push_back(ClockTick{t, LabelOf(local, step, before.isValid() ? &before : nullptr)});
        before = local;
    }
    return ticks;
}

QString ClockAxisTitle(const QTimeZone& zone)
{
    return QStringLiteral("Time (%1)").arg(QString::fromUtf8(zone.id()));
}

} // namespace vesk
