#include "app/headless/run_without_window.h"

#include "app/cli/exit_status.h"
#include "app/cli/front_end_line.h"
#include "app/cli/resume_options.h"
#include "app/headless/error_stream.h"
#include "app/headless/headless_alarms.h"
#include "app/headless/headless_run.h"
#include "app/headless/notify_socket.h"
#include "app/headless/stop_signals.h"
#include "common/printable_name.h"
#include "measurement/dialog_rules/field_rules.h"
#include "measurement/log/output_file.h"
#include "measurement/run/run_continuation.h"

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
    const std::string interval = line.interval.value_or(QStringLiteral("1")).toStdString();
    const std::string time = line.measurementTime.value_or(QStringLiteral("1000")).toStdString();
    if (auto refused = CheckIntField(interval, kIntervalRange, &settings->interval))
        return "--interval " + interval + ": " + *refused;
    if (line.untilStopped)
        settings->measurementTime = kUntilStopped;
    else if (auto refused = CheckIntField(time, kMeasurementTimeRange, &settings->measurementTime))
        return "--time " + time + ": " + *refused;
    return std::nullopt;
}

// --resume: a run that can be continued goes on with its recorded settings
// and port (no --force needed); the options are checked against them.
std::optional<std::string> ReadContinuation(CommandLine* line, SetupSettings* settings)
{
    if (!line->resume)
        return std::nullopt;
    const Continuation plan = ContinuationOf(settings->outputFile, SteadyClock().WallMs());
    if (!plan.Continuable())
        return std::nullopt;
    if (auto refused = MatchRecord(plan.record, line))
        return refused->toStdString();
    settings->resume = true;
    settings->portIndex = line->portNumber - 1;
    // The run goes by these: the stale time is checked against them too.
    settings->interval = plan.record.settings.interval;
    settings->measurementTime = plan.record.settings.measurementTime;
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
    if (auto refused = ReadContinuation(&commandLine, &settings))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    WatchSetup watch;
    if (auto refused = ReadWatchOptions(commandLine.watch, settings.interval, &watch))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    // Nothing asks here, so an earlier run's data is kept unless told otherwise.
    if (!settings.resume && HoldsData(settings.outputFile) && !commandLine.force)
        return Refuse(err, PrintableName(FullPath(settings.outputFile)) + " already holds data: add --force to replace it",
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
    if (!run.Start()) {
        // A run to continue whose time was up meanwhile ends at once, as it would have.
        if (run.ClosedTimeUp())
            return ExitCode(run.Finish());
        return ExitCode(ExitStatus::StartFailed);
    }
    (void)app.exec(); // ends when the run does
    const ExitStatus status = run.Finish();
    err.Say(Priority::Info, run.Summary());
    return ExitCode(status);
}

} // namespace vesk
