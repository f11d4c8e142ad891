/*
 * Feeds a run's samples to an alarm tracker, tells the listeners of each change and answers
 * whether there is news for the record. The lower bound on the stale time depends on the interval,
 * so limits set before Begin are applied again there.
 */
#include "measurement/run/run_watch.h"

namespace vesk {

void RunWatch::SetLimits(const RunLimits& limits)
{
    // Kept as asked, so that each run raises it afresh: 5 s becomes 20 s at an interval of 10 s,
    // but stays 5 s at an interval of 1 s.
    m_asked = limits;
    RunLimits inForce = limits;
    // One late sample is not silence.
    if (inForce.staleSeconds && *inForce.staleSeconds < 2 * m_interval)
        inForce.staleSeconds = 2 * m_interval;
    // Stays set over several calls until the next sample reports it.
    m_limitsChanged = m_limitsChanged || !(inForce == m_tracker.Limits());
    m_tracker.SetLimits(inForce);
}

void RunWatch::Begin(int interval, double since)
{
    m_interval = interval;
    SetLimits(m_asked);
    m_tracker.Begin(since);
    // Cleared last, because SetLimits above may have set it.
    m_limitsChanged = false;
}

bool RunWatch::Sample(std::optional<double> value, double t)
{
    const AlarmChanges changes = m_tracker.Feed(value, t);
    for (const AlarmChange& change : changes)
        for (const Listener& listener : m_listeners)
            listener(change);
    const bool news = !changes.empty() || m_limitsChanged;
    m_limitsChanged = false;
    return news;
}

void RunWatch::Fill(RunAccount* account) const
{
    account->limits = m_tracker.Limits();
    account->alarms = m_tracker.Events();
    account->alarmsDropped = m_tracker.Dropped();
}

} // namespace vesk
