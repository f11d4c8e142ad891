#pragma once
#include "serial_device.h"

#include <QSerialPort>

namespace vesk {

// A serial port driven in QSerialPort's blocking form: no signals and no
// event loop, so the one thread simply waits on the line.
class QtSerialDevice final : public ISerialDevice {
public:
    bool Open(const std::string& device, std::string* error) override;
    void Close() override;
    bool WriteByte(char byte, int timeoutMs) override;
    int Read(char* buffer, int max, int waitMs) override;
    int BytesWaiting() override;

private:
    QSerialPort m_port;
};

} // namespace vesk
