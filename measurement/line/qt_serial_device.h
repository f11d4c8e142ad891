#pragma once
#include "measurement/line/serial_device.h"

#include <QSerialPort>

namespace vesk {

// A serial port driven in QSerialPort's blocking form: no signals and no
// event loop, so the one thread simply waits on the line.
class QtSerialDevice final : public ISerialDevice {
public:
    OpenResult Open(const std::string& device) override;
    void Close() override;
    WriteOutcome WriteByte(char byte, int timeoutMs) override;
    ReadResult Read(char* buffer, int max, int waitMs) override;
    int BytesWaiting() override;
    void DiscardInput() override;

private:
    WriteOutcome WriteFailed();

    QSerialPort m_port;
};

} // namespace vesk
