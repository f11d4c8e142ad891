/*
 * Turns a moment of the run into the text of one line. The nearest sample is found by binary
 * search, so the times must ascend. Each part is formatted on its own, and one with nothing to say
 * stays empty, so that joining leaves it out.
 */
#include "app/whole_run/read_out.h"

#include "common/number_format.h"
#include "measurement/record/run_record.h"

#include <algorithm>
#include <cmath>

namespace vesk {

std::size_t NearestSample(const RunSamples& s, double t)
{
    if (s.count == 0)
        return 0;
    const std::size_t after = static_cast<std::size_t>(std::lower_bound(s.time, s.time + s.count, t) - s.time);
    if (after == 0)
        return 0;
    if (after == s.count)
        return s.count - 1;
    // Both neighbours exist here. A tie goes to the earlier one: with samples at 10 and 12 s, t =
    // 11 compares 1 <= 1 and picks the one at 10 s.
    return t - s.time[after - 1] <= s.time[after] - t ? after - 1 : after;
}

ReadOut ReadOutAt(const RunSamples& s, const QDateTime& started, double t, std::size_t skipped)
{
    ReadOut out;
    out.time = QString::fromStdString(FormatFixed(t, 2) + " s");
    // A NaN fails both comparisons, so llround gets only values that fit its result.
    if (t >= 0 && t < 1e12)
        out.time += QString::fromStdString(" (" + FormatHms(std::llround(t)) + ")");
    if (started.isValid() && std::isfinite(t) && std::fabs(t) < 1e12)
        out.wallClock = WithOffset(started.addMSecs(std::llround(t * 1000)), false);
    if (s.count > 0) {
        const std::size_t i = NearestSample(s, t);
        out.value = QString::fromStdString(FormatGeneral(s.value[i]) + " Ohm at " + FormatFixed(s.time[i], 2) + " s");
    }
    if (skipped > 0)
        out.skipped = QString::fromStdString(Counted(skipped, "line", "lines") + " skipped");
    return out;
}

QString ReadOutLine(const ReadOut& r)
{
    QStringList parts;
    for (const QString* part : {&r.time, &r.wallClock, &r.value, &r.skipped})
        if (!part->isEmpty())
            parts << *part;
    return parts.join(QStringLiteral("    "));
}

} // namespace vesk
