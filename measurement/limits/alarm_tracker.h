#pragma once
#include "measurement/limits/alarm_event.h"
#include "measurement/limits/run_limits.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace vesk {

// The changes one sample made: at most the end of a silence and an
// out-of-limits event ending as another starts. Fixed size, so that a
// sample with nothing to say costs no allocation.
class AlarmChanges {
public:
    void Add(const AlarmChange& change) { m_items[m_count++] = change; }
    const AlarmChange* begin() const { return m_items.data(); }
    const AlarmChange* end() const { return m_items.data() + m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

private:
    std::array<AlarmChange, 3> m_items{};
    std::size_t m_count = 0;
};

// Watches a run's due samples against its limits and gives the events:
// - out of limits starts with the first logged value above the high limit
//   or below the low one (a value on a limit is inside; a value that is not
//   a number is out: above the high limit when there is one, else below the
//   low) and ends with the first value back inside;
// - silent starts at a sample when no good sample has come for the stale
//   time, and ends with the next good sample.
// Limits may change at any time; they apply from the next sample.
class AlarmTracker {
public:
    // Oldest events beyond this many are dropped and counted, so that a
    // value dithering on a limit for weeks keeps the record small.
    static constexpr std::size_t kMaxKept = 1000;

    void SetLimits(const RunLimits& limits) { m_limits = limits; }
    const RunLimits& Limits() const { return m_limits; }

    // A new run: no events, and its Start (or, for a run continued after an
    // interruption, the moment it went on, in s since Start) counts as the
    // last good sample.
    void Begin(double since = 0.0);
    // A due sample at t s since Start: its logged value, or none when it failed.
    AlarmChanges Feed(std::optional<double> value, double t);

    // The events kept, open ones included, in the order of their starts.
    std::vector<AlarmEvent> Events() const;
    std::uint64_t Dropped() const { return m_dropped; }
    // The events open now.
    const std::optional<AlarmEvent>& Silence() const { return m_silent; }
    const std::optional<AlarmEvent>& OutOfLimits() const { return m_out; }

private:
    std::optional<AlarmKind> OutKind(double value) const;
    void CheckValue(double value, double t, AlarmChanges* changes);
    void Close(std::optional<AlarmEvent>* open, double t, std::optional<double> value, AlarmChanges* changes);

    RunLimits m_limits;
    double m_lastGood = 0.0;
    std::optional<AlarmEvent> m_out;
    std::optional<AlarmEvent> m_silent;
    std::deque<AlarmEvent> m_ended;
    std::uint64_t m_dropped = 0;
};

} // namespace vesk
