#include "app/headless/run_without_window.h"

#include "common/app_identity.h"
#include "measurement/setup_dialog/field_rules.h"
#include "app/headless/headless_run.h"
#include "measurement/output_file.h"
#include "measurement/instrument_line.h"
#include "measurement/port_bindings.h"
#include "measurement/qt_serial_device.h"
#include "app/cli/simulator_process.h"
#include "app/headless/stop_signals.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

namespace vesk {
namespace {

constexpr int kStartFailed = 1;
constexpr int kBadValues = 2;

int Refuse(const std::string& text, int status)
{
    std::fprintf(stderr, "vesk: %s\n", text.c_str());
    return status;
}

// The Setup dialog's values from the command line, checked by the dialog's
// own rules; the message of the first refused one, if any.
std::optional<std::string> ReadSettings(const CommandLine& line, SetupSettings* settings)
{
    settings->portIndex = line.portNumber - 1;
    settings->outputFile = line.outputFile->toStdString();
    if (auto refused = CheckIntField(line.interval.toStdString(), kIntervalRange, &settings->interval))
        return "--interval " + line.interval.toStdString() + ": " + *refused;
    if (auto refused = CheckIntField(line.measurementTime.toStdString(), kMeasurementTimeRange,
                                     &settings->measurementTime))
        return "--time " + line.measurementTime.toStdString() + ": " + *refused;
    return std::nullopt;
}

} // namespace

int RunWithoutWindow(CommandLine commandLine, int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetupSettings settings;
    if (auto refused = ReadSettings(commandLine, &settings))
        return Refuse(*refused, kBadValues);
    // Nothing asks here, so an earlier run's data is kept unless told otherwise.
    if (HoldsData(settings.outputFile) && !commandLine.force)
        return Refuse(settings.outputFile + " already holds data: add --force to replace it", kStartFailed);

    // The ports as the window has them: bindings made in its Setup dialog,
    // then the command line's.
    QSettings remembered{QLatin1String(kAppName), QLatin1String(kAppName)};
    SimulatorProcess simulator(SimulatorProcess::DefaultProgram(), commandLine.simulatorArguments);
    InstrumentLine<SteadyClock, QtSerialDevice> line(TheRunState());
    PortBindings bindings(line.ports, &remembered);
    bindings.BindUntilExit(commandLine.ports);
    if (commandLine.simulate) {
        QString error;
        if (!StartOnSimulatedPort(simulator, bindings, &error))
            return Refuse("the simulated instrument did not start: " + error.toStdString(), kStartFailed);
    }

    HeadlessRun run(TheRunState(), TheSampleHistory(), line.link, line.clock, settings);
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &run, &HeadlessRun::Stop);
    QObject::connect(&run, &HeadlessRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!run.Start())
        return kStartFailed;
    (void)app.exec(); // ends when the run does
    std::fprintf(stderr, "vesk: %s\n", run.Summary().c_str());
    return 0;
}

} // namespace vesk
