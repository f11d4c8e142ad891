#pragma once
#include "measurement/line/port_names.h"
#include "measurement/process_clock.h"
#include "measurement/run_state.h"
#include "measurement/line/serial_device.h"

#include <string>

namespace vesk {

// How a reply read ended: with bytes, with none by its time limit, or with
// none because the line is gone.
enum class ReadEnd { Reply, Silence, HangUp };

struct ReplyResult {
    int bytes = 0;
    ReadEnd end = ReadEnd::Silence;
};

// The byte stream to the instrument: open and configure the port, send
// commands one byte per write, read a reply under the line's time limits.
// A hang-up closes the port and marks the run disconnected; the run opens
// the port again later.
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
    // The longest a reply's read lasts: a silent instrument holds a sample this long.
    static constexpr int kReadLimitMs = kReplyBytes * kReadPerByteMs + kReadConstantMs;

    InstrumentLink(RunState& run, ISerialDevice& device, IClock& clock, const PortMap& ports);

    bool OpenPort(int portNumber);
    // True when every byte went out; a lost byte does not stop the command.
    bool SendCommand(const char* text);
    WriteOutcome SendByte(char byte);
    // Fills buffer (kReplyBufferSize bytes) with at most 100 reply bytes and a NUL.
    ReplyResult ReadReply(char* buffer);
    // Drops input that came after its read ended: the tail of an over-long
    // reply or a reply that came too late belongs to no later query.
    void DiscardInput();
    void ClosePort();
    void DelayMs(int ms);

    // How the last OpenPort ended, and the device it tried (its canonical path).
    const OpenResult& LastOpen() const { return m_lastOpen; }
    const std::string& LastDevice() const { return m_lastDevice; }
    const PortMap& Ports() const { return m_ports; }

private:
    ReadResult Read(char* buffer, int count);
    void LoseLine();

    RunState& m_run;
    ISerialDevice& m_device;
    IClock& m_clock;
    const PortMap& m_ports;
    OpenResult m_lastOpen{OpenOutcome::Opened, {}};
    std::string m_lastDevice;
};

} // namespace vesk
