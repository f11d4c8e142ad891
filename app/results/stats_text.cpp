/*
 * Computes a span's figures and words them for people or for programs. StatsOfSpan produces the
 * SpanStats, which StatsText and StatsJson then format without computing further. Both take their
 * UTC instants from the same helper, so the two forms agree on rounding and on when an instant is
 * unknown. A missing figure travels as NaN and becomes "none" or an omitted line in the text, and
 * null in the JSON.
 */
#include "app/results/stats_text.h"

#include "app/results/csv_fields.h"
#include "common/number_format.h"
#include "common/sample_gaps.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vesk {

namespace {

// Figures computed from the values: one digit more than a logged value has.
constexpr int kFigureDigits = 7;

// Empty when the start is unknown or t is not finite; the check comes first because llround has no
// defined result for NaN or infinity. Otherwise t is rounded to whole milliseconds: 2.5 s adds
// 2500 to the start.
std::string Instant(const QDateTime& started, double t)
{
    std::string text;
    if (started.isValid() && std::isfinite(t))
        AppendUtcInstant(text, started.toMSecsSinceEpoch() + std::llround(t * 1000));
    return text;
}

// "12.00 s (2026-12-18T01:02:03.456Z)", without the instant when unknown.
std::string Time(const QDateTime& started, double t)
{
    const std::string instant = Instant(started, t);
    return FormatFixed(t, 2) + " s" + (instant.empty() ? "" : " (" + instant + ")");
}

std::string Ohm(double value, int digits = 6)
{
    return std::isnan(value) ? std::string("none") : FormatGeneral(value, digits) + " Ohm";
}

// JSON has no NaN or infinity, so either is written as null and the key stays present.
QJsonValue Number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue InstantJson(const QDateTime& started, double t)
{
    const std::string instant = Instant(started, t);
    return instant.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(instant));
}

} // namespace

SpanStats StatsOfSpan(const double* time, const double* value, std::size_t count, int interval, double from,
                      double to)
{
    // The gap limit is taken from the times of the whole log, not of the span, so narrowing the
    // span does not change what counts as a gap.
    return ComputeSpanStats(time, value, count, GapAfter(time, count, interval), from, to);
}

std::string StatsText(const SpanStats& s, const QDateTime& started)
{
    if (s.count == 0)
        return "No sample in the span";
    std::string text = Counted(s.count, "sample", "samples") + ", " + Counted(s.noValue, "without a value", "without a value") +
                       "\nFirst: " + Time(started, s.firstTime) + "\nLast: " + Time(started, s.lastTime) +
                       "\nGaps: " + std::to_string(s.gaps);
    if (s.gaps > 0)
        text += ", " + FormatFixed(s.gapSeconds, 2) + " s in all";
    // Without a minimum the text ends after the gaps line; the value lines below are left out
    // rather than filled with "none".
    if (std::isnan(s.min))
        return text;
    text += "\nMinimum: " + Ohm(s.min) + " at " + Time(started, s.minTime);
    text += "\nMaximum: " + Ohm(s.max) + " at " + Time(started, s.maxTime);
    text += "\nMean: " + Ohm(s.mean, kFigureDigits);
    text += "\nStandard deviation: " + Ohm(s.stdDev, kFigureDigits);
    // Tested apart from the minimum, since drift may be missing where a minimum exists; Ohm()
    // would also give the wrong unit.
    text += "\nDrift: " + (std::isnan(s.driftPerHour) ? std::string("none")
                                                     : FormatGeneral(s.driftPerHour, kFigureDigits) + " Ohm/h");
    return text;
}

std::string StatsJson(const SpanStats& s, const QDateTime& started, const std::string& log)
{
    QJsonObject o;
    o["log"] = QString::fromStdString(log);
    o["start_utc"] = InstantJson(started, 0);
    // QJsonValue has no constructor for size_t; a double holds counts exactly up to 2^53.
    o["samples"] = static_cast<double>(s.count);
    o["samples_without_value"] = static_cast<double>(s.noValue);
    o["gaps"] = static_cast<double>(s.gaps);
    o["gaps_total_s"] = s.gapSeconds;
    o["first_s"] = Number(s.firstTime);
    o["first_utc"] = InstantJson(started, s.firstTime);
    o["last_s"] = Number(s.lastTime);
    o["last_utc"] = InstantJson(started, s.lastTime);
    o["min_ohm"] = Number(s.min);
    o["min_s"] = Number(s.minTime);
    o["min_utc"] = InstantJson(started, s.minTime);
    o["max_ohm"] = Number(s.max);
    o["max_s"] = Number(s.maxTime);
    o["max_utc"] = InstantJson(started, s.maxTime);
    o["mean_ohm"] = Number(s.mean);
    o["std_dev_ohm"] = Number(s.stdDev);
    o["drift_ohm_per_h"] = Number(s.driftPerHour);
    // QJsonObject keeps its keys sorted, so the order of the assignments above does not show. The
    // indented form ends with its own newline, which is why StatsOfLog adds one only to the text.
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace vesk
