#include "measurement/line/qt_serial_device.h"

#include "measurement/line/open_outcome.h"

namespace vesk {
namespace {

// A read that fails for any reason but its own time limit finds the line
// gone: a hung-up terminal reads as end-of-file, an unplugged adapter as EIO.
bool ReadLineLost(QSerialPort::SerialPortError error)
{
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

// A write fails with EIO (Qt: resource error) on a hung-up line and with
// ENODEV once the adapter's device is gone; other write errors leave the
// line usable.
bool WriteLineLost(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::DeviceNotFoundError;
}

} // namespace

OpenResult QtSerialDevice::Open(const std::string& device)
{
    m_port.setPortName(QString::fromStdString(device));
    // QSerialPort takes a lock file and TIOCEXCL: a second program cannot
    // open the port during a run.
    if (!m_port.open(QIODevice::ReadWrite)) {
        OpenResult result{ClassifyOpenError(m_port.error(), device), m_port.errorString().toStdString()};
        m_port.clearError();
        return result;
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
    return {OpenOutcome::Opened, {}};
}

void QtSerialDevice::Close()
{
    m_port.close();
    m_port.clearError();
}

WriteOutcome QtSerialDevice::WriteByte(char byte, int timeoutMs)
{
    if (m_port.write(&byte, 1) != 1 || !m_port.waitForBytesWritten(timeoutMs))
        return WriteFailed();
    return WriteOutcome::Sent;
}

WriteOutcome QtSerialDevice::WriteFailed()
{
    const auto error = m_port.error();
    m_port.clearError();
    // A byte that did not leave is dropped: left queued, the port would try
    // it again on every wake-up and the queue would grow by a command per
    // sample. The flush may fail on a dead line; the queue is emptied anyway.
    (void)m_port.clear(QSerialPort::Output);
    m_port.clearError();
    return WriteLineLost(error) ? WriteOutcome::HungUp : WriteOutcome::NotSent;
}

ReadResult QtSerialDevice::Read(char* buffer, int max, int waitMs)
{
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(waitMs)) {
        // Without an event loop only waitForReadyRead asks the kernel; its
        // timeout is not an error, but a hang-up is and must end the read.
        const auto failure = m_port.error();
        m_port.clearError();
        if (ReadLineLost(failure))
            return {0, true};
        if (m_port.bytesAvailable() == 0)
            return {0, false};
    }
    const qint64 n = m_port.read(buffer, max);
    if (n < 0) {
        m_port.clearError();
        return {0, true};
    }
    return {static_cast<int>(n), false};
}

int QtSerialDevice::BytesWaiting()
{
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(0))
        m_port.clearError();
    return static_cast<int>(m_port.bytesAvailable());
}

void QtSerialDevice::DiscardInput()
{
    // Both Qt's buffer and the driver's queue; a failure here means the line
    // is gone, which the next write or read reports.
    (void)m_port.clear(QSerialPort::Input);
    m_port.clearError();
}

} // namespace vesk
