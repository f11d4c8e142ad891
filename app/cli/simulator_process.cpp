#include "app/cli/simulator_process.h"

#include "measurement/line/port_bindings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace vesk {
namespace {

// Time the child gets for each step of ending [ms].
constexpr int kEndStepMs = 2000;

} // namespace

SimulatorProcess::SimulatorProcess(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
    // Its stdout carries only the device line; stderr is read for error reports.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

SimulatorProcess::~SimulatorProcess()
{
    Stop();
}

QString SimulatorProcess::DefaultProgram()
{
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QStringLiteral(".");
    return dir + QStringLiteral("/vesk-sim");
}

std::optional<QString> SimulatorProcess::Start(QString* error, int timeoutMs)
{
    Stop();
    // Read-write: the write side is the stdin pipe whose end tells the child to stop.
    m_process.start(m_program, m_arguments, QIODevice::ReadWrite);
    if (!m_process.waitForStarted(timeoutMs)) {
        *error = QStringLiteral("cannot start %1: %2").arg(m_program, m_process.errorString());
        Stop();
        return std::nullopt;
    }
    auto device = ReadDevice(timeoutMs, error);
    if (!device)
        Stop();
    return device;
}

std::optional<QString> SimulatorProcess::ReadDevice(int timeoutMs, QString* error)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running) {
            *error = QStringLiteral("%1 ended without naming its device%2").arg(m_program, StderrText());
            return std::nullopt;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("%1 named no device within %2 s").arg(m_program).arg(timeoutMs / 1000.0);
            return std::nullopt;
        }
        // A timeout here is not a fault: the loop looks at the deadline.
        (void)m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QString device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (!QFileInfo::exists(device)) {
        *error = QStringLiteral("%1 named '%2', which is no device").arg(m_program, device);
        return std::nullopt;
    }
    return device;
}

QString SimulatorProcess::StderrText()
{
    const QString text = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
    return text.isEmpty() ? QString() : QStringLiteral(": ") + text;
}

void SimulatorProcess::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (m_process.waitForFinished(kEndStepMs))
        return;
    m_process.terminate();
    if (m_process.waitForFinished(kEndStepMs))
        return;
    m_process.kill();
    // SIGKILL cannot be refused; the wait only reaps the child.
    (void)m_process.waitForFinished(kEndStepMs);
}

qint64 SimulatorProcess::ProcessId() const
{
    return m_process.state() == QProcess::NotRunning ? 0 : m_process.processId();
}

bool StartOnSimulatedPort(SimulatorProcess& simulator, PortBindings& bindings, QString* error)
{
    const auto device = simulator.Start(error);
    if (!device)
        return false;
    bindings.BindUntilExit(kSimulatedPort, device->toStdString());
    return true;
}

} // namespace vesk
