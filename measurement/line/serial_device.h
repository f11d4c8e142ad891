#pragma once
// The serial line as the instrument link sees it: how an open, a byte
// written and a read ended, and the device interface that the real port
// (qt_serial_device.h), a pseudo-terminal and the tests' doubles fill.
#include <string>

namespace vesk {

// How an attempt to open a port ended. A known kind is told to the user in
// our words; Other in the system's, which come along in systemText.
enum class OpenOutcome { Opened, NotFound, NoPermission, Busy, Other };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Other;
    std::string systemText; // empty when opened
    bool Ok() const { return outcome == OpenOutcome::Opened; }
};

// How one write of a byte ended: gone out, not gone out (dropped, never
// retried), or not gone out because the line itself is gone.
enum class WriteOutcome { Sent, NotSent, HungUp };

// What one read brought: some bytes, or none within the wait (silence), or
// none because the line is gone (an unplugged adapter).
struct ReadResult {
    int bytes = 0;
    bool hungUp = false;
};

// The byte stream to the instrument, as the link needs it. The real one is a
// serial port; tests use a pseudo-terminal or a scripted double.
class ISerialDevice {
public:
    virtual ~ISerialDevice() = default;
    // Opens the device exclusively and applies the line settings
    // (9600 baud, 8 data bits, no parity, 2 stop bits, DTR on, RTS off, no
    // flow control).
    virtual OpenResult Open(const std::string& device) = 0;
    virtual void Close() = 0;
    // One byte, waiting at most timeoutMs for it to leave.
    virtual WriteOutcome WriteByte(char byte, int timeoutMs) = 0;
    // Waits at most waitMs for input, then reads what has come, up to max bytes.
    virtual ReadResult Read(char* buffer, int max, int waitMs) = 0;
    // Bytes the system holds for us right now, without waiting.
    virtual int BytesWaiting() = 0;
    // Drops every byte that has come and not been read.
    virtual void DiscardInput() = 0;
};

} // namespace vesk
