#pragma once
#include "app/cli/exit_status.h"
#include "app/headless/error_stream.h"
#include "app/headless/service_notifier.h"
#include "app/headless/trouble_journal.h"
#include "measurement/run/measurement_run.h"

#include <QObject>
#include <QTimer>

#include <cstdio>
#include <string>

namespace vesk {

// One measurement run in the terminal: the same run as in the window, with
// the Setup dialog's values given up front, a 1000 ms tick, each sample's
// log line on standard output and its troubles on standard error as they
// start and end (TroubleJournal).
// Under a service manager it also says when the run has started, how far it
// is and that it still lives (IServiceNotifier).
class HeadlessRun : public QObject,
                    private ISettingsPrompt,
                    private IMessageBox,
                    private IRepaintRequest {
    Q_OBJECT
public:
    HeadlessRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                SetupSettings settings, std::FILE* out = stdout, ErrorStream err = stderr,
                int tickMs = kTickMs);

    // The manager to tell: READY=1 once the port is open and the log made,
    // STATUS= and WATCHDOG=1 at every tick, STOPPING=1 at the end. Null: none.
    void TellServiceManager(IServiceNotifier* notifier) { m_notifier = notifier; }

    // Starts the run, a new one or the one it continues; false (reported
    // already) when Start failed, or when the run to continue was closed
    // instead, its measurement time being over (ClosedTimeUp).
    bool Start();
    bool ClosedTimeUp() const { return m_closedTimeUp; }
    // Stops the run as Stop does and ends the event loop.
    void Stop();
    // The same, asked for by SIGHUP, SIGTERM or SIGINT, as the run record
    // and the summary tell; held lines are saved beside the log.
    void StopOnSignal(int signalNumber);
    // The run is over: its exit status goes into the record.
    ExitStatus Finish();
    // The one-line account of the run, for standard error at the end.
    std::string Summary() const;
    // How the run ended (RunEndStatus): Whole, LinesNotWritten, NoSample or
    // Degraded.
    ExitStatus EndStatus() const;

    const MeasurementRun& Run() const { return m_run; }
    RunWatch& Watch() { return m_run.Watch(); }

signals:
    void finished();

private:
    void OnTick();
    int MsToWholeSecond() const;
    void StopFor(RunEndReason reason);
    std::optional<SetupSettings> PromptSettings(int presetPortIndex) override;
    void ShowStartFailure(const StartFailure& failure) override;
    void RequestRepaint() override;
    void Note(const std::string& text);
    void TellManager(const std::string& state);
    std::string Status() const;

    RunState& m_state;
    MeasurementRun m_run;
    IClock& m_clock;
    SetupSettings m_settings;
    std::FILE* m_out;
    ErrorStream m_err;
    IServiceNotifier* m_notifier = nullptr;
    QTimer m_ticker;
    QTimer m_firstTick; // a continued run's, at the next whole second since Start
    std::uint64_t m_printed = 0; // samples whose line is out
    TroubleJournal m_journal;
    std::string m_lastNote;
    bool m_closedTimeUp = false;
    std::string m_stoppedBy; // "SIGTERM" once a signal stopped the run
};

} // namespace vesk
