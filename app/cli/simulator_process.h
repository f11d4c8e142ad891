#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {

class PortBindings;

// The simulated instrument (vesk-sim) as a child process on a pseudo-terminal.
// The child lives while this object does: it ends when its stdin, a pipe held
// here, reaches end-of-file, and the kernel also ends it if this process dies.
class SimulatorProcess {
public:
    // program: the vesk-sim to run; arguments are passed on (e.g. --fault silent).
    explicit SimulatorProcess(QString program = DefaultProgram(), QStringList arguments = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // vesk-sim next to the running program.
    static QString DefaultProgram();

    // Starts the child and returns the device it serves, or nothing with
    // *error filled when it cannot be started or names no device within
    // timeoutMs [ms].
    std::optional<QString> Start(QString* error, int timeoutMs = 5000);

    // Ends the child, if any: end-of-file first, then SIGTERM, then SIGKILL.
    void Stop();

    // The child's process id while it runs, else 0.
    qint64 ProcessId() const;

private:
    std::optional<QString> ReadDevice(int timeoutMs, QString* error);
    QString StderrText();

    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
};

// The port the simulated instrument stands for: COM1.
inline constexpr int kSimulatedPort = 1;

// Starts the simulated instrument and binds its port to it until the program
// ends; false, with *error filled, when it does not start.
bool StartOnSimulatedPort(SimulatorProcess& simulator, PortBindings& bindings, QString* error);

} // namespace vesk
