#pragma once
#include "measurement/limits/alarm_tracker.h"
#include "measurement/record/run_account.h"

#include <functional>
#include <optional>
#include <vector>

namespace vesk {

// A run's limits and the events its due samples make, told to whoever
// listens (the message pane, the journal, a command). It only watches: the
// run has taken and logged the sample before it hears of it.
class RunWatch {
public:
    using Listener = std::function<void(const AlarmChange&)>;

    // From the next sample on, during a run too.
    void SetLimits(const RunLimits& limits);
    // The limits in force: as set, with a stale time of at least two
    // intervals of the run (chosen before its interval was, it may be short).
    const RunLimits& Limits() const { return m_tracker.Limits(); }
    void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

    // A new run, sampling every interval s: no events yet; since: when it
    // goes on, in s since Start (0, unless it was continued).
    void Begin(int interval, double since = 0.0);
    // A due sample at t s since Start: its logged value, or none when it
    // failed. True when the record should say something new.
    bool Sample(std::optional<double> value, double t);
    // The limits and events, as the account gives them.
    void Fill(RunAccount* account) const;

    const AlarmTracker& Tracker() const { return m_tracker; }

private:
    AlarmTracker m_tracker;
    std::vector<Listener> m_listeners;
    bool m_limitsChanged = false;
    RunLimits m_asked; // as set, before the run's interval raised the stale time
    int m_interval = 0;
};

} // namespace vesk
