#include "app/headless/headless_run.h"

#include "measurement/log/log_line.h"
#include "measurement/words/alarm_words.h"
#include "measurement/words/run_notices.h"
#include "measurement/words/run_progress.h"

namespace vesk {

HeadlessRun::HeadlessRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                         SetupSettings settings, std::FILE* out, ErrorStream err, int tickMs)
    : m_state(run),
      m_run(run, history, link, clock, {*this, *this, *this}),
      m_settings(std::move(settings)),
      m_out(out),
      m_err(err)
{
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &HeadlessRun::OnTick);
}

bool HeadlessRun::Start()
{
    if (m_run.StartMeasurement() != 0)
        return false;
    m_err.Say(Priority::Info, StartNotice(m_state, m_run.Account()));
    Note(RunNotice(m_state, m_run.Account(), m_run.FailedStart())); // a record that could not be written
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

void HeadlessRun::StopOnSignal()
{
    StopFor(RunEndReason::Signal);
}

void HeadlessRun::StopFor(RunEndReason reason)
{
    m_ticker.stop();
    if (m_state.running) {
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
    // A tick comes once a second unless a read holds the thread (20.1 s at
    // most), so the watchdog sees a hung run well within its time.
    TellManager("WATCHDOG=1\nSTATUS=" + Status());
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
    return RunSummary(m_run.Account());
}

ExitStatus HeadlessRun::EndStatus() const
{
    const RunAccount account = m_run.Account();
    if (account.lines.Unwritten() > 0)
        return ExitStatus::LinesNotWritten;
    return account.samplesTaken == 0 ? ExitStatus::NoSample : ExitStatus::Whole;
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
// standard output, a failed sample's notice to standard error.
void HeadlessRun::RequestRepaint()
{
    const RunAccount account = m_run.Account();
    if (account.samplesFailed > m_failed) {
        m_failed = account.samplesFailed;
        m_lastNote.clear(); // each failed sample is told
    }
    if (account.samplesTaken > m_printed) {
        m_printed = account.samplesTaken;
        std::string line = FormatLogLine(m_state.elapsedTime, m_state.reading[0]);
        line.replace(line.size() - 2, 2, "\n"); // the log's CR LF, as a terminal line
        std::fputs(line.c_str(), m_out);
        std::fflush(m_out);
    }
    Note(RunNotice(m_state, account, m_run.FailedStart()));
}

// Other notices (log lines held) stand for many samples; each is told once.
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
