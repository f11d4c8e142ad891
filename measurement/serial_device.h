#pragma once
#include <string>

namespace vesk {

// The byte stream to the instrument, as the link needs it. The real one is a
// serial port; tests use a pseudo-terminal or a scripted double.
class ISerialDevice {
public:
    virtual ~ISerialDevice() = default;
    // Opens the device exclusively and applies the line settings
    // (9600 baud, 8 data bits, no parity, 2 stop bits, DTR on, RTS off, no
    // flow control). On failure fills *error with the system's reason.
    virtual bool Open(const std::string& device, std::string* error) = 0;
    virtual void Close() = 0;
    // One byte, waiting at most timeoutMs for it to leave.
    virtual bool WriteByte(char byte, int timeoutMs) = 0;
    // Waits at most waitMs for input, then reads what has come, up to max
    // bytes. Returns the count (0 on timeout) or -1 when the line has failed.
    virtual int Read(char* buffer, int max, int waitMs) = 0;
    // Bytes the system holds for us right now, without waiting.
    virtual int BytesWaiting() = 0;
};

} // namespace vesk
