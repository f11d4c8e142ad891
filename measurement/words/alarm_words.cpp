/*
 * Puts a run's limit and silence events into words. Event times are seconds since the run's start;
 * they become clock times through At and ClockTime, which adds the date when the day differs from
 * a reference instant. OutOf supplies the limit phrase in lower case for use inside a sentence,
 * and Capitalised adapts it where it opens one.
 */
#include "measurement/words/alarm_words.h"

#include "common/number_format.h"

#include <cmath>

namespace vesk {
namespace {

std::string Ohms(double value)
{
    return std::isnan(value) ? std::string("not a number") : FormatGeneral(value) + " Ohm";
}

// "above the high limit of 2000 Ohm"
std::string OutOf(const AlarmEvent& event)
{
    return std::string(event.kind == AlarmKind::High ? "above the high limit of " : "below the low limit of ") +
           FormatGeneral(event.limit) + " Ohm";
}

QDateTime At(const QDateTime& started, double seconds)
{
    // Rounded to the nearest millisecond rather than cut off: 2.0006 s becomes 2001 ms.
    return started.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

std::string Capitalised(std::string text)
{
    // Changes ASCII letters alone, so the result does not depend on the locale.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string ClockTime(const QDateTime& started, double seconds, const QDateTime& now)
{
    const QDateTime at = At(started, seconds);
    const bool sameDay = at.date() == now.date();
    return at.toString(sameDay ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

std::string AlarmNotice(const AlarmChange& change, const QDateTime& started)
{
    const AlarmEvent& e = change.event;
    // The change itself is the reference for the date: an event from 23:59 that ends at 00:01
    // shows its start with the date and its end without.
    const QDateTime now = At(started, change.at);
    const std::string since = ClockTime(started, e.from, now);
    const std::string at = ClockTime(started, change.at, now);
    if (e.kind == AlarmKind::Silent) {
        if (change.started)
            return "No good sample since " + since + " (" + std::to_string(std::lround(e.limit)) + " s and more)";
        return "Good samples again at " + at + " (none since " + since + ")";
    }
    // An event without a worst value passes NAN on, which Ohms words as "not a number".
    if (change.started)
        return Capitalised(OutOf(e)) + " since " + since + ": " + Ohms(e.worst.value_or(NAN));
    return "Back inside the limits at " + at + " (" + OutOf(e) + " since " + since + ", worst " +
           Ohms(e.worst.value_or(NAN)) + ")";
}

std::string OpenAlarms(const AlarmTracker& tracker, const QDateTime& started, const QDateTime& now)
{
    std::string text;
    if (const auto& out = tracker.OutOfLimits())
        text = OutOf(*out) + " since " + ClockTime(started, out->from, now);
    // Both kinds can be open at once; the separator appears only after a limit text.
    if (const auto& silence = tracker.Silence())
        text += (text.empty() ? "" : "; ") + std::string("silent since ") + ClockTime(started, silence->from, now);
    return text;
}

std::string OpenAlarmNotice(const AlarmEvent& event, const QDateTime& started, const QDateTime& now)
{
    // Rebuilds the start notice as of the moment the silence reached its limit: from 100 s with a
    // limit of 60 s gives 160 s. That moment, not now, decides whether the date is shown.
    if (event.kind == AlarmKind::Silent)
        return AlarmNotice({true, event, event.from + event.limit, std::nullopt}, started);
    return Capitalised(OutOf(event)) + " since " + ClockTime(started, event.from, now) + ", worst " +
           Ohms(event.worst.value_or(NAN));
}

std::string WithLimits(const std::string& times, const RunLimits& limits)
{
    // Empty times stay empty even when there are limits, so the limits line never stands alone.
    return times.empty() || !limits.Any() ? times : times + "\n" + LimitsLine(limits);
}

std::string LimitsLine(const RunLimits& limits)
{
    return "Limits: " + limits.Described();
}

} // namespace vesk
