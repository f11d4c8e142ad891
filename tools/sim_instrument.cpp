#include "sim_instrument.h"

#include "sim_line.h"

namespace vesk::sim {

SimInstrument::SimInstrument(SimOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

SimInstrument::~SimInstrument() { stop(); }

bool SimInstrument::start() { return m_impl->Start(); }

void SimInstrument::stop() { m_impl->Stop(); }

std::string SimInstrument::devicePath() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->pty.path;
}

std::string SimInstrument::transcript() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->transcript;
}

bool SimInstrument::waitForTranscript(std::size_t bytes, int timeoutMs) const
{
    std::unique_lock lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_impl->transcript.size() >= bytes; });
}

int SimInstrument::readCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->reads;
}

bool SimInstrument::isHungUp() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->hungUp;
}

void SimInstrument::setFault(Fault f)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->fault = f;
}

void SimInstrument::setReply(std::string bytes)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->reply = std::move(bytes);
}

void SimInstrument::sendRaw(const std::string& bytes) { m_impl->SendRaw(bytes); }

void SimInstrument::hangUp() { m_impl->HangUpNow(); }

} // namespace vesk::sim
