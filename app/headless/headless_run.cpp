#include "app/headless/headless_run.h"

#include "app/cli/stop_signals.h"
#include "app/headless/run_end_status.h"
#include "measurement/log/log_line.h"
#include "measurement/words/alarm_words.h"
#include "measurement/words/continue_words.h"
#include "measurement/words/run_notices.h"
#include "measurement/words/run_progress.h"

#include <cmath>

namespace vesk {

HeadlessRun::HeadlessRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                         SetupSettings settings, std::FILE* out, ErrorStream err, int tickMs)
    : m_state(run),
      m_run(run, history, link, clock, {*this, *this, *this}),
      m_clock(clock),
      m_settings(std::move(settings)),
      m_out(out),
      m_err(err)
{
    m_run.HoldLockForExitStatus(); // the record's last write is the exit status
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &HeadlessRun::OnTick);
    m_firstTick.setTimerType(Qt::PreciseTimer);
    m_firstTick.setSingleShot(true);
    connect(&m_firstTick, &QTimer::timeout, this, [this] {
        m_ticker.start();
        OnTick();
    });
}

bool HeadlessRun::Start()
{
    const int started = m_run.StartMeasurement();
    m_closedTimeUp = started == MeasurementRun::kClosedTimeUp;
    if (m_closedTimeUp)
        m_err.Say(Priority::Info, TimeUpText(m_run.ContinuedFrom()->plan, m_run.Account().lines.path));
    if (started != 0)
        return false;
    if (const auto& continued = m_run.ContinuedFrom()) {
        if (continued->cutTornLine)
            m_err.Say(Priority::Warning, TornLineNotice(m_run.Account().lines.path, continued->plan.extent));
        m_err.Say(Priority::Info, ContinuedNotice(m_state, m_run.Account()));
    } else {
        m_err.Say(Priority::Info, StartNotice(m_state, m_run.Account()));
    }
    Note(RunNotice(m_state, m_run.Account(), m_run.FailedStart())); // a record that could not be written
    // A continued run's seconds go on from the original Start, at any
    // fraction: its first tick waits for the next whole one, so that its
    // ticks fall on whole seconds as a new run's do and none reads as two.
    if (m_run.ContinuedFrom())
        m_firstTick.start(MsToWholeSecond());
    else
        m_ticker.start();
    // The port is open and the log emptied: from here on a restart would
    // lose a running measurement, so this is the moment the manager waits for.
    TellManager("READY=1\nSTATUS=" + Status());
    return true;
}

void HeadlessRun::Stop()
{
    StopFor(RunEndReason::Stopped);
}

void HeadlessRun::StopOnSignal(int signalNumber)
{
    m_stoppedBy = StopSignals::Name(signalNumber);
    StopFor(RunEndReason::Signal);
}

void HeadlessRun::StopFor(RunEndReason reason)
{
    m_firstTick.stop();
    m_ticker.stop();
    if (reason == RunEndReason::Signal) {
        // The terminal may have gone with the signal, and standard output
        // with it: held lines go to a file beside the log.
        if (std::string error; !m_run.StopOnSignal(&error))
            m_err.Say(Priority::Warning, "held log lines not saved beside " + m_run.Log().Path() + ": " + error);
        RequestRepaint();
    } else if (m_state.running) {
        m_run.StopMeasurement(reason);
        RequestRepaint();
    }
    TellManager("STOPPING=1");
    emit finished();
}

ExitStatus HeadlessRun::Finish()
{
    const ExitStatus status = EndStatus();
    m_run.SetExitStatus(ExitCode(status));
    return status;
}

void HeadlessRun::OnTick()
{
    m_run.OnTimer(static_cast<unsigned>(m_ticker.timerId()));
    if (!m_state.running)
        return Stop(); // the measurement time is over
    const double now = static_cast<double>(m_clock.NowMs()) / 1000.0 - m_state.startTime;
    for (const JournalLine& line : m_journal.Update(m_run.Account(), now))
        m_err.Say(line.priority, line.text);
    // A tick comes once a second unless a read holds the thread (20.1 s at
    // most), so the watchdog sees a hung run well within its time.
    TellManager("WATCHDOG=1\nSTATUS=" + Status());
}

int HeadlessRun::MsToWholeSecond() const
{
    const double since = static_cast<double>(m_clock.NowMs()) / 1000.0 - m_state.startTime;
    return static_cast<int>(std::ceil((std::floor(since) + 1.0 - since) * 1000.0));
}

void HeadlessRun::TellManager(const std::string& state)
{
    if (m_notifier != nullptr)
        m_notifier->Notify(state);
}

// "42 samples, 0:16:40 left, log /home/u/run.txt" and what stands in the
// way, as systemctl status shows it.
std::string HeadlessRun::Status() const
{
    const RunAccount account = m_run.Account();
    const RunProgress progress = ProgressOf(m_state, account);
    std::string status = progress.samples + ", " + progress.timeLeft + ", log " + progress.path;
    if (const std::string notice = RunNotice(m_state, account, m_run.FailedStart()); !notice.empty())
        status += "; " + notice;
    const std::string alarms = OpenAlarms(m_run.Watch().Tracker(), account.started, QDateTime::currentDateTime());
    if (!alarms.empty())
        status += "; " + alarms; // the events open now
    return status;
}

std::string HeadlessRun::Summary() const
{
    std::string summary = (m_stoppedBy.empty() ? "" : "stopped by " + m_stoppedBy + ": ") + RunSummary(m_run.Account());
    if (const std::string words = EndStatusWords(EndStatus()); !words.empty())
        summary += "; " + words;
    return summary;
}

ExitStatus HeadlessRun::EndStatus() const
{
    return RunEndStatus(m_run.Account());
}

// Asked once, at Start: the values come from the command line.
std::optional<SetupSettings> HeadlessRun::PromptSettings(int)
{
    return m_settings;
}

// The short text, then the whole account the window gives in its details:
// which file or device, and the system's reason.
void HeadlessRun::ShowStartFailure(const StartFailure& failure)
{
    const MessageText message = StartFailureMessage(failure);
    m_err.Say(Priority::Error, message.text);
    if (!message.details.empty())
        m_err.Say(Priority::Error, message.details);
}

// Every sample ends with a repaint request: a new sample's line goes to
// standard output. The troubles go to standard error from the journal, at
// each tick.
void HeadlessRun::RequestRepaint()
{
    const RunAccount account = m_run.Account();
    if (account.samplesTaken > m_printed) {
        m_printed = account.samplesTaken;
        std::string line = FormatLogLine(m_state.elapsedTime, m_state.reading[0]);
        line.replace(line.size() - 2, 2, "\n"); // the log's CR LF, as a terminal line
        std::fputs(line.c_str(), m_out);
        std::fflush(m_out);
    }
    Note(RecordNotice(account));
}

// One-off notices (a record that cannot be written) are told once each.
void HeadlessRun::Note(const std::string& text)
{
    if (text == m_lastNote)
        return;
    m_lastNote = text;
    if (text.empty())
        return;
    m_err.Say(Priority::Warning, text);
}

} // namespace vesk
