#include "measurement/line/instrument_link.h"

#include "measurement/line/device_path.h"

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
    m_lastDevice = CanonicalDevicePath(m_ports.DeviceFor(portNumber));
    m_lastOpen = m_device.Open(m_lastDevice);
    if (!m_lastOpen.Ok()) {
        m_run.portHandle = nullptr;
        return false;
    }
    m_run.portHandle = &m_device;
    m_run.disconnected = 0;
    DelayMs(kSettleMs);
    // Whatever the line held before the run began is not a reply of ours.
    if (const int waiting = m_device.BytesWaiting(); waiting > 0) {
        char discard[kDiscardBytes];
        (void)Read(discard, std::min(waiting, kDiscardBytes));
    }
    return true;
}

bool InstrumentLink::SendCommand(const char* text)
{
    const std::size_t n = std::strlen(text);
    bool allSent = true;
    for (std::size_t i = 0; i < n; ++i)
        allSent = SendByte(text[i]) == WriteOutcome::Sent && allSent;
    return allSent;
}

WriteOutcome InstrumentLink::SendByte(char byte)
{
    if (!m_run.portHandle)
        return WriteOutcome::NotSent;
    const WriteOutcome outcome = m_run.portHandle->WriteByte(byte, kWriteByteMs);
    if (outcome == WriteOutcome::HungUp)
        LoseLine();
    return outcome;
}

ReplyResult InstrumentLink::ReadReply(char* buffer)
{
    buffer[0] = '\0';
    if (!m_run.portHandle)
        return {0, m_run.disconnected ? ReadEnd::HangUp : ReadEnd::Silence};
    DelayMs(kReplyWaitMs);
    const ReadResult read = Read(buffer, kReplyBytes);
    buffer[read.bytes] = '\0';
    if (read.hungUp)
        return {read.bytes, ReadEnd::HangUp};
    return {read.bytes, read.bytes > 0 ? ReadEnd::Reply : ReadEnd::Silence};
}

void InstrumentLink::DiscardInput()
{
    if (m_run.portHandle)
        m_run.portHandle->DiscardInput();
}

// One read under the line's limits: it ends when count bytes have come,
// 200 ms after the last byte once one has come, or 200 ms per requested byte
// plus 100 ms after it began, and returns what came. A hang-up ends it at
// once and closes the port.
ReadResult InstrumentLink::Read(char* buffer, int count)
{
    const std::int64_t deadline =
        m_clock.NowMs() + static_cast<std::int64_t>(kReadPerByteMs) * count + kReadConstantMs;
    std::int64_t lastByteAt = -1;
    ReadResult total;
    while (total.bytes < count && m_run.portHandle) {
        const std::int64_t now = m_clock.NowMs();
        std::int64_t until = deadline;
        if (lastByteAt >= 0)
            until = std::min(until, lastByteAt + kReadIntervalMs);
        if (now >= until)
            break;
        const ReadResult got = m_run.portHandle->Read(buffer + total.bytes, count - total.bytes,
                                                      static_cast<int>(until - now));
        total.bytes += got.bytes;
        if (got.hungUp) {
            total.hungUp = true;
            LoseLine();
            break;
        }
        if (got.bytes > 0)
            lastByteAt = m_clock.NowMs();
    }
    return total;
}

void InstrumentLink::LoseLine()
{
    // Closing drops whatever the port still had queued, so nothing is
    // retried against a dead line and the processor stays idle until the
    // run opens the device again; the flag tells why the port is closed.
    ClosePort();
    m_run.disconnected = 1;
}

void InstrumentLink::ClosePort()
{
    if (m_run.portHandle)
        m_run.portHandle->Close();
    m_run.portHandle = nullptr;
    m_run.disconnected = 0;
}

void InstrumentLink::DelayMs(int ms)
{
    vesk::DelayMs(m_clock, ms);
}

} // namespace vesk
