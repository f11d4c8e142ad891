#include "app/headless/run_without_window.h"

#include "app/cli/exit_status.h"
#include "app/cli/front_end_line.h"
#include "app/headless/error_stream.h"
#include "app/headless/headless_alarms.h"
#include "app/headless/headless_run.h"
#include "app/headless/notify_socket.h"
#include "app/headless/stop_signals.h"
#include "measurement/dialog_rules/field_rules.h"
#include "measurement/log/output_file.h"

#include <QCoreApplication>

#include <cstdio>

namespace vesk {
namespace {

int Refuse(const ErrorStream& err, const std::string& text, ExitStatus status)
{
    err.Say(Priority::Error, text);
    return ExitCode(status);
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
    const ErrorStream err(stderr, StderrIsJournal());
    SetupSettings settings;
    if (auto refused = ReadSettings(commandLine, &settings))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    WatchSetup watch;
    if (auto refused = ReadWatchOptions(commandLine.watch, settings.interval, &watch))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    // Nothing asks here, so an earlier run's data is kept unless told otherwise.
    if (HoldsData(settings.outputFile) && !commandLine.force)
        return Refuse(err, FullPath(settings.outputFile) + " already holds data: add --force to replace it",
                      ExitStatus::StartFailed);

    // The ports as the window has them.
    FrontEndLine line(commandLine, TheRunState());
    if (QString error; !line.StartSimulator(&error))
        return Refuse(err, "the simulated instrument did not start: " + error.toStdString(),
                      ExitStatus::StartFailed);

    HeadlessRun run(TheRunState(), TheSampleHistory(), line.Line().link, line.Line().clock, settings, stdout, err);
    const std::unique_ptr<NotifySocket> manager = NotifySocket::FromEnvironment();
    run.TellServiceManager(manager.get());
    const std::unique_ptr<AlarmRelay> alarms = WatchWithoutWindow(run, watch, err);
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &run, &HeadlessRun::StopOnSignal);
    QObject::connect(&run, &HeadlessRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!run.Start())
        return ExitCode(ExitStatus::StartFailed);
    (void)app.exec(); // ends when the run does
    const ExitStatus status = run.Finish();
    err.Say(Priority::Info, run.Summary());
    return ExitCode(status);
}

} // namespace vesk
