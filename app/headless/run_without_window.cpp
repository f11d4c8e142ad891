#include "app/headless/run_without_window.h"

#include "app/cli/exit_status.h"
#include "app/cli/front_end_line.h"
#include "app/cli/resume_options.h"
#include "app/headless/error_stream.h"
#include "app/headless/headless_alarms.h"
#include "app/headless/headless_run.h"
#include "app/headless/notify_socket.h"
#include "app/cli/stop_signals.h"
#include "common/printable_name.h"
#include "measurement/dialog_rules/field_rules.h"
#include "measurement/log/output_clash.h"
#include "measurement/log/output_file.h"
#include "measurement/run/finished_run.h"
#include "measurement/run/run_continuation.h"
#include "measurement/words/continue_words.h"
#include "measurement/words/finished_words.h"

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
// and port (no --force needed); the options are checked against them. A
// run cut short that cannot go on is refused by its Start, which says why.
std::optional<std::string> ReadContinuation(const Continuation& plan, CommandLine* line, SetupSettings* settings)
{
    if (!line->resume || !plan.Continuable())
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

// --resume on a run that has finished: nothing to continue, and a new run
// would empty its log, so the start ends and says what to do. The service
// units name a run by VESK_RUN.
std::optional<std::string> RefuseFinished(const CommandLine& line, const SetupSettings& settings)
{
    if (!line.resume || line.force || settings.resume)
        return std::nullopt;
    const std::optional<FinishedRun> finished = FinishedRunOf(settings.outputFile);
    if (!finished)
        return std::nullopt;
    const char* newName = qEnvironmentVariableIsSet("VESK_RUN") ? "VESK_RUN" : "--output name";
    return FinishedRunRefusal(FullPath(settings.outputFile), *finished, newName);
}

} // namespace

int RunWithoutWindow(CommandLine commandLine, int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ErrorStream err(stderr, StderrIsJournal());
    SetupSettings settings;
    if (auto refused = ReadSettings(commandLine, &settings))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    if (const std::string refused = RefusedRunOutput("--output", settings.outputFile); !refused.empty())
        return Refuse(err, refused, ExitStatus::BadOptions);
    // What the output holds, read once: a run to continue, or data to keep.
    const bool holdsData = HoldsData(settings.outputFile);
    const Continuation plan = commandLine.resume || holdsData
                                  ? ContinuationOf(settings.outputFile, SteadyClock().WallMs())
                                  : Continuation{};
    if (auto refused = ReadContinuation(plan, &commandLine, &settings))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    if (auto refused = RefuseFinished(commandLine, settings))
        return Refuse(err, *refused, ExitStatus::RunFinished);
    WatchSetup watch;
    if (auto refused = ReadWatchOptions(commandLine.watch, settings.interval, &watch))
        return Refuse(err, *refused, ExitStatus::BadOptions);
    // Nothing asks here, so an earlier run's data is kept unless told otherwise.
    if (!settings.resume && holdsData && !commandLine.force)
        return Refuse(err, KeptDataText(plan, PrintableName(FullPath(settings.outputFile)), commandLine.resume),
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
