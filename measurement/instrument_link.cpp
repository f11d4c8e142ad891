#include "instrument_link.h"

#include <algorithm>
#include <cstring>

namespace vesk {

InstrumentLink::InstrumentLink(RunState& run, ISerialDevice& device, IClock& clock,
                               const PortMap& ports)
    : m_run(run), m_device(device), m_clock(clock), m_ports(ports)
{
}

bool InstrumentLink::OpenPort(int portNumber)
{
    const std::string device = m_ports.DeviceFor(portNumber);
    std::string reason;
    if (!m_device.Open(device, &reason)) {
        m_run.portHandle = nullptr;
        m_lastOpenError = m_ports.Describe(portNumber) + ": " + reason;
        return false;
    }
    m_lastOpenError.clear();
    m_run.portHandle = &m_device;
    DelayMs(kSettleMs);
    // Whatever the line held before the run began is not a reply of ours.
    if (const int waiting = m_device.BytesWaiting(); waiting > 0) {
        char discard[kDiscardBytes];
        (void)Read(discard, std::min(waiting, kDiscardBytes));
    }
    return true;
}

void InstrumentLink::SendCommand(const char* text)
{
    const std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i < n; ++i)
        (void)SendByte(text[i]); // a lost byte does not stop the command
}

bool InstrumentLink::SendByte(char byte)
{
    if (!m_run.portHandle)
        return false;
    return m_run.portHandle->WriteByte(byte, kWriteByteMs);
}

int InstrumentLink::ReadReply(char* buffer)
{
    DelayMs(kReplyWaitMs);
    const int n = Read(buffer, kReplyBytes);
    buffer[n] = '\0';
    return n;
}

// One read under the line's limits: it ends when count bytes have come,
// 200 ms after the last byte once one has come, or 200 ms per requested byte
// plus 100 ms after it began, and returns what came.
int InstrumentLink::Read(char* buffer, int count)
{
    if (!m_run.portHandle)
        return 0;
    const std::int64_t deadline =
        m_clock.NowMs() + static_cast<std::int64_t>(kReadPerByteMs) * count + kReadConstantMs;
    std::int64_t lastByteAt = -1;
    int got = 0;
    while (got < count) {
        const std::int64_t now = m_clock.NowMs();
        std::int64_t until = deadline;
        if (lastByteAt >= 0)
            until = std::min(until, lastByteAt + kReadIntervalMs);
        if (now >= until)
            break;
        const int n = m_run.portHandle->Read(buffer + got, count - got, static_cast<int>(until - now));
        if (n < 0)
            break; // the line has failed (hang-up): return what came, do not spin
        if (n > 0) {
            got += n;
            lastByteAt = m_clock.NowMs();
        }
    }
    return got;
}

void InstrumentLink::ClosePort()
{
    if (m_run.portHandle)
        m_run.portHandle->Close();
    m_run.portHandle = nullptr;
}

void InstrumentLink::DelayMs(int ms)
{
    vesk::DelayMs(m_clock, ms);
}

} // namespace vesk
