#pragma once
#include <cstdint>

namespace vesk {

// Milliseconds of real time since the process started, 64 bits wide so that
// runs of months are stamped correctly (a 32-bit count wraps after 24.8 days).
std::int64_t ProcessClockMs();

// The clock a run reads and waits on; tests give a fake one.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t NowMs() = 0;
    // The wall clock: ms since the epoch, UTC. It names instants (a run's
    // start and end) and ties a continued run to its original Start; it may
    // jump, so durations go by NowMs.
    virtual std::int64_t WallMs() = 0;
    // Blocks the thread, handling no events, until about targetMs; may return early.
    virtual void SleepUntilMs(std::int64_t targetMs) = 0;
};

class SteadyClock final : public IClock {
public:
    std::int64_t NowMs() override;
    std::int64_t WallMs() override;
    void SleepUntilMs(std::int64_t targetMs) override;
};

// Blocks until the first clock reading at or above start + ms. Sleeps rather
// than spins so that a run does not burn a processor core while it waits.
void DelayMs(IClock& clock, int ms);

} // namespace vesk
