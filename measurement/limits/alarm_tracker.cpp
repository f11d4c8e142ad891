/*
 * Turns a run's samples into alarm events, with at most one silence and one out-of-limits event
 * open at a time. Feed takes the samples: a failed one can only touch the silence, while a good
 * one ends it and is then compared with the limits. Closing an event moves it from its open slot
 * to the bounded list of ended ones, and Events merges the two. Begin clears both and sets the
 * time from which silence is first measured.
 */
#include "measurement/limits/alarm_tracker.h"

#include <algorithm>
#include <cmath>

namespace vesk {
namespace {

// Not a number is further out than any number.
double Worse(AlarmKind kind, double worst, double value)
{
    // With a NaN, std::max and std::min give a result that depends on the argument order, so it is
    // handled first. Once worst is a NaN it stays one until the event closes.
    if (std::isnan(worst) || std::isnan(value))
        return std::nan("");
    return kind == AlarmKind::High ? std::max(worst, value) : std::min(worst, value);
}

} // namespace

const char* AlarmKindName(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::High: return "high";
    case AlarmKind::Low: return "low";
    case AlarmKind::Silent: return "silent";
    }
    return "";
}

void AlarmTracker::Begin(double since)
{
    m_lastGood = since;
    m_out.reset();
    m_silent.reset();
    m_ended.clear();
    m_dropped = 0;
}

AlarmChanges AlarmTracker::Feed(std::optional<double> value, double t)
{
    AlarmChanges changes;
    if (!value) {
        const auto stale = m_limits.staleSeconds;
        if (m_silent && !stale)
            Close(&m_silent, t, value, &changes); // the user lifted the stale time
        else if (stale && !m_silent && t - m_lastGood >= *stale) {
            // Starts at the last good sample, not at this one: with a stale time of 60 s and the
            // last good sample at 100 s, a failed sample at 165 s opens a silence from 100 s.
            m_silent = AlarmEvent{AlarmKind::Silent, m_lastGood, std::nullopt, std::nullopt, double(*stale)};
            changes.Add({true, *m_silent, t, value});
        }
        return changes;
    }
    if (m_silent)
        Close(&m_silent, t, value, &changes);
    m_lastGood = t;
    CheckValue(*value, t, &changes);
    return changes;
}

std::optional<AlarmKind> AlarmTracker::OutKind(double value) const
{
    // Both comparisons below are false for a NaN, so without this branch it would pass as inside
    // the limits.
    if (std::isnan(value)) {
        if (m_limits.high)
            return AlarmKind::High;
        if (m_limits.low)
            return AlarmKind::Low;
        return std::nullopt;
    }
    if (m_limits.high && value > *m_limits.high)
        return AlarmKind::High;
    if (m_limits.low && value < *m_limits.low)
        return AlarmKind::Low;
    return std::nullopt;
}

void AlarmTracker::CheckValue(double value, double t, AlarmChanges* changes)
{
    const std::optional<AlarmKind> kind = OutKind(value);
    // An event that goes on keeps the limit it started with, even if the limits have changed
    // since.
    if (m_out && kind == m_out->kind) {
        m_out->worst = Worse(*kind, *m_out->worst, value);
        return;
    }
    // The value is back inside or has jumped to the other side. With limits 1000 and 2000, 2500
    // followed by 500 ends the high event and starts a low one at the same t.
    if (m_out)
        Close(&m_out, t, value, changes);
    if (!kind)
        return;
    const double limit = *kind == AlarmKind::High ? *m_limits.high : *m_limits.low;
    m_out = AlarmEvent{*kind, t, std::nullopt, value, limit};
    changes->Add({true, *m_out, t, value});
}

void AlarmTracker::Close(std::optional<AlarmEvent>* open, double t, std::optional<double> value,
                         AlarmChanges* changes)
{
    // Copied first, because the reset empties the slot the event lives in.
    AlarmEvent event = **open;
    open->reset();
    event.to = t;
    changes->Add({false, event, t, value});
    m_ended.push_back(event);
    if (m_ended.size() > kMaxKept) {
        m_ended.pop_front();
        ++m_dropped;
    }
}

std::vector<AlarmEvent> AlarmTracker::Events() const
{
    std::vector<AlarmEvent> events(m_ended.begin(), m_ended.end());
    for (const auto* open : {&m_silent, &m_out})
        if (*open)
            events.push_back(**open);
    // Kept in the order they ended; a silence may lie inside an event out of limits.
    std::stable_sort(events.begin(), events.end(),
                     [](const AlarmEvent& a, const AlarmEvent& b) { return a.from < b.from; });
    return events;
}

} // namespace vesk
