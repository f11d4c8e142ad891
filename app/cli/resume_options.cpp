/*
 * Holds the command line to the record of the run it continues. MatchRecord checks the interval,
 * then the end, then the port, and returns the first mismatch as an error text, or none when the
 * line agrees. Only the line's port number and bindings are changed.
 */
#include "app/cli/resume_options.h"

#include "app/cli/simulator_process.h"
#include "measurement/run_state.h"

namespace vesk {
namespace {

QString Differs(const QString& option, const QString& given, const QString& recorded)
{
    return QStringLiteral("%1 %2 differs from the run being continued, recorded with %3: leave it out")
        .arg(option, given, recorded);
}

std::optional<QString> MatchNumber(const char* option, const std::optional<QString>& given, int recorded)
{
    // Compared as numbers: with 10 recorded, "010" matches, while "10.5" reads as 0 and is
    // refused.
    if (!given || given->trimmed().toInt() == recorded)
        return std::nullopt;
    return Differs(QLatin1String(option), *given, QString::number(recorded));
}

// A run has one end or none: --time and --until-stopped are held to the
// record's measurement time, or to its having none.
std::optional<QString> MatchEnd(int recordedTime, const CommandLine& line)
{
    if (recordedTime != kUntilStopped) {
        if (line.untilStopped)
            return QStringLiteral("--until-stopped differs from the run being continued, recorded with --time %1: "
                                  "leave it out")
                .arg(recordedTime);
        return MatchNumber("--time", line.measurementTime, recordedTime);
    }
    // The record has no measurement time here, so --time is refused whatever its number.
    if (line.measurementTime)
        return Differs(QStringLiteral("--time"), *line.measurementTime, QStringLiteral("--until-stopped"));
    return std::nullopt;
}

} // namespace

std::optional<QString> MatchRecord(const RunRecord& record, CommandLine* line)
{
    if (auto refused = MatchNumber("--interval", line->interval, record.settings.interval))
        return refused;
    if (auto refused = MatchEnd(record.settings.measurementTime, *line))
        return refused;
    const int port = PortMap::PortNumber(record.account.port.name);
    const QString recordedPort = QString::fromStdString(record.account.port.name);
    // portNumber is 1 even when no --port was given; without the portGiven test, a run recorded on
    // COM2 would be refused.
    if (line->portGiven && line->portNumber != port)
        return Differs(QStringLiteral("--port"), QString::fromStdString(PortMap::PortName(line->portNumber)),
                       recordedPort);
    line->portNumber = port;
    // Leaves the port's binding to StartOnSimulatedPort, which learns the device from the child.
    if (line->simulate && port == kSimulatedPort)
        return std::nullopt;
    const std::string device = record.account.port.device;
    if (!line->ports.IsBound(port)) {
        line->ports.BindDevice(port, device);
        return std::nullopt;
    }
    // Devices are compared as text, so another path to the same device is refused too.
    if (line->ports.DeviceFor(port) != device)
        return Differs(QStringLiteral("--port"),
                       recordedPort + QLatin1Char('=') + QString::fromStdString(line->ports.DeviceFor(port)),
                       recordedPort + QLatin1Char('=') + QString::fromStdString(device));
    return std::nullopt;
}

} // namespace vesk
