#pragma once
#include "port_names.h"
#include "process_clock.h"
#include "run_state.h"
#include "serial_device.h"

#include <string>

namespace vesk {

// The byte stream to the instrument: open and configure the port, send
// commands one byte per write, read a reply under the line's time limits.
class InstrumentLink {
public:
    static constexpr int kReplyBufferSize = 256;
    static constexpr int kReplyBytes = 100;
    static constexpr int kDiscardBytes = 1024;
    static constexpr int kSettleMs = 300;       // after open, before discarding input
    static constexpr int kReplyWaitMs = 100;    // before reading a reply
    static constexpr int kReadIntervalMs = 200; // silence that ends a started reply
    static constexpr int kReadPerByteMs = 200;
    static constexpr int kReadConstantMs = 100;
    static constexpr int kWriteByteMs = 400;    // 200 per byte + 200

    InstrumentLink(RunState& run, ISerialDevice& device, IClock& clock, const PortMap& ports);

    bool OpenPort(int portNumber);
    void SendCommand(const char* text);
    bool SendByte(char byte);
    // Fills buffer (kReplyBufferSize bytes) with at most 100 reply bytes and a NUL.
    int ReadReply(char* buffer);
    void ClosePort();
    void DelayMs(int ms);

    // Why the last OpenPort failed, naming the device, for the status bar.
    const std::string& LastOpenError() const { return m_lastOpenError; }
    const PortMap& Ports() const { return m_ports; }

private:
    int Read(char* buffer, int count);

    RunState& m_run;
    ISerialDevice& m_device;
    IClock& m_clock;
    const PortMap& m_ports;
    std::string m_lastOpenError;
};

} // namespace vesk
