#pragma once
#include <optional>

namespace vesk {

// What an event is about: the logged value above the high limit or below the
// low one, or no good sample for the stale time.
enum class AlarmKind { High, Low, Silent };
const char* AlarmKindName(AlarmKind kind); // "high", "low", "silent"

// One event of a run, in seconds since Start.
struct AlarmEvent {
    AlarmKind kind = AlarmKind::High;
    double from = 0.0;        // the first value out; for silence, the last good sample (or Start)
    std::optional<double> to; // the first value back inside, or the next good sample; none while it lasts
    std::optional<double> worst; // the value furthest out (not a number is the worst); none for silence
    double limit = 0.0;          // the limit crossed (Ohm), or the stale time (s), when it started
};

// An event starting or ending, as the sample that made it saw it.
struct AlarmChange {
    bool started = true;
    AlarmEvent event;            // as it stands at the change
    double at = 0.0;             // s since Start: the sample that made the change
    std::optional<double> value; // that sample's value; none for a failed one
};

} // namespace vesk
