/*
 * Supplies a run's time: NowMs and SleepUntilMs count from the same steady start, so a target
 * built from one suits the other, while WallMs reads the system clock.
 */
#include "measurement/process_clock.h"

#include <chrono>
#include <thread>

namespace vesk {
namespace {
const auto g_processStart = std::chrono::steady_clock::now();
} // namespace

std::int64_t ProcessClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - g_processStart).count();
}

std::int64_t SteadyClock::NowMs()
{
    return ProcessClockMs();
}

std::int64_t SteadyClock::WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntilMs(std::int64_t targetMs)
{
    std::this_thread::sleep_until(g_processStart + std::chrono::milliseconds(targetMs));
}

void DelayMs(IClock& clock, int ms)
{
    const std::int64_t target = clock.NowMs() + ms;
    // A sleep may end early, so the clock is read again each time until it reaches the target.
    for (std::int64_t now = clock.NowMs(); now < target; now = clock.NowMs())
        clock.SleepUntilMs(target);
}

} // namespace vesk
