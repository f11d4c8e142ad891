#include "qt_serial_device.h"

namespace vesk {

bool QtSerialDevice::Open(const std::string& device, std::string* error)
{
    m_port.setPortName(QString::fromStdString(device));
    // QSerialPort takes a lock file and TIOCEXCL: a second program cannot
    // open the port during a run.
    if (!m_port.open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port.errorString().toStdString();
        return false;
    }
    // Configuration results are ignored on purpose: the instrument is used
    // with whatever the port accepts. On a pseudo-terminal DTR and RTS fail
    // with "Inappropriate ioctl for device", which is harmless.
    (void)m_port.setBaudRate(QSerialPort::Baud9600);
    (void)m_port.setDataBits(QSerialPort::Data8);
    (void)m_port.setParity(QSerialPort::NoParity);
    (void)m_port.setStopBits(QSerialPort::TwoStop);
    (void)m_port.setFlowControl(QSerialPort::NoFlowControl);
    (void)m_port.setDataTerminalReady(true);
    (void)m_port.setRequestToSend(false);
    m_port.clearError();
    return true;
}

void QtSerialDevice::Close()
{
    m_port.close();
}

bool QtSerialDevice::WriteByte(char byte, int timeoutMs)
{
    if (m_port.write(&byte, 1) != 1) {
        m_port.clearError();
        return false;
    }
    const bool sent = m_port.waitForBytesWritten(timeoutMs);
    if (!sent)
        m_port.clearError();
    return sent;
}

int QtSerialDevice::Read(char* buffer, int max, int waitMs)
{
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(waitMs)) {
        // Without an event loop only waitForReadyRead asks the kernel; its
        // timeout is not an error, but a hang-up is and must end the read.
        const auto failure = m_port.error();
        m_port.clearError();
        if (failure != QSerialPort::NoError && failure != QSerialPort::TimeoutError)
            return -1;
        if (m_port.bytesAvailable() == 0)
            return 0;
    }
    const qint64 n = m_port.read(buffer, max);
    return n < 0 ? -1 : static_cast<int>(n);
}

int QtSerialDevice::BytesWaiting()
{
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(0))
        m_port.clearError();
    return static_cast<int>(m_port.bytesAvailable());
}

} // namespace vesk
