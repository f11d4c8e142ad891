/*
 * Passes each public call on to Impl, which holds the state. The getters, the setters and the
 * transcript wait lock its mutex here, while Start, Stop, SendRaw and HangUp leave any locking to
 * Impl.
 */
#include "tools/sim_instrument.h"

#include "tools/sim_line.h"

namespace vesk::sim {

SimInstrument::SimInstrument(SimOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

// Stop() may have been called already, as vesk-sim does before it exits, so Impl has to accept a
// second call.
SimInstrument::~SimInstrument() { Stop(); }

bool SimInstrument::Start() { return m_impl->Start(); }

void SimInstrument::Stop() { m_impl->Stop(); }

std::string SimInstrument::DevicePath() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->pty.path;
}

std::string SimInstrument::Transcript() const
{
    // The returned copy is made before the lock is released.
    std::lock_guard lock(m_impl->mutex);
    return m_impl->transcript;
}

bool SimInstrument::WaitForTranscript(std::size_t bytes, int timeoutMs) const
{
    std::unique_lock lock(m_impl->mutex);
    // The wait gives up the mutex while asleep and tests the size first, so bytes already received
    // return at once.
    return m_impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_impl->transcript.size() >= bytes; });
}

int SimInstrument::ReadCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->reads;
}

bool SimInstrument::IsHungUp() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->hungUp;
}

void SimInstrument::SetFault(Fault f)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->fault = f;
}

void SimInstrument::SetReply(std::string bytes)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->reply = std::move(bytes);
}

void SimInstrument::SendRaw(const std::string& bytes) { m_impl->SendRaw(bytes); }

void SimInstrument::HangUp() { m_impl->HangUpNow(); }

} // namespace vesk::sim
