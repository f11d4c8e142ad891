#include "measurement/run/measurement_run.h"

#include "measurement/line/instrument_protocol.h"
#include "measurement/line/port_names.h"
#include "measurement/line/reply_parse.h"
#include "measurement/log/file_log_storage.h"
#include "measurement/log/output_file.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/run/record_of.h"
#include "measurement/run/sample_history.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace vesk {

MeasurementRun::MeasurementRun(RunState& run, SampleHistory& history, InstrumentLink& link,
                               IClock& clock, Collaborators collaborators, ILogStorage* logStorage,
                               ILogStorage* recordStorage, DeviceFactsSource deviceFacts)
    : m_run(run),
      m_history(history),
      m_link(link),
      m_clock(clock),
      m_with(collaborators),
      m_log(logStorage ? std::make_unique<DataLog>(*logStorage) : std::make_unique<DataLog>()),
      m_ownRecordStorage(recordStorage ? nullptr : std::make_unique<FileLogStorage>()),
      m_recordStorage(recordStorage ? *recordStorage : *m_ownRecordStorage),
      m_deviceFacts(deviceFacts ? std::move(deviceFacts)
                                : DeviceFactsSource([](const std::string& device) { return FactsOfDevice(device); }))
{
}

MeasurementRun::~MeasurementRun()
{
    if (m_run.running)
        StopMeasurement();
}

double MeasurementRun::ClockSeconds()
{
    return static_cast<double>(m_clock.NowMs()) / 1000.0;
}

double MeasurementRun::RunSeconds()
{
    return ClockSeconds() - m_run.startTime;
}

RunAccount MeasurementRun::Account() const
{
    RunAccount account = m_account;
    account.lines = m_log->Lines();
    account.recordPath = m_recordPath;
    account.recordTrouble = m_recordTrouble;
    m_watch.Fill(&account);
    // A continued run's events before the interruption come first.
    account.alarms.insert(account.alarms.begin(), m_earlierAlarms.begin(), m_earlierAlarms.end());
    account.alarmsDropped += m_earlierAlarmsDropped;
    return account;
}

void MeasurementRun::OnMeasurementStart()
{
    if (m_run.running)
        return;
    (void)StartMeasurement(); // its failures have been shown already
    m_with.repaint.RequestRepaint();
}

int MeasurementRun::StartMeasurement()
{
    m_startFailure.reset();
    m_continued.reset();
    const auto settings = m_with.settings.PromptSettings((m_run.portNumber - 1) & 3);
    if (!settings)
        return -1;
    TakeSettings(*settings);

    // One writer per log: taken before any file changes, held to the end.
    std::string refused, reason;
    if (!m_log->Lock(m_strOutputFile, &refused, &reason))
        return FailStart({StartFailure::Kind::File, refused, {}, reason});
    if (!settings->resume)
        return StartNew();
    // Decided under the lock: no other process changes the log meanwhile.
    const Continuation plan = ContinuationOf(m_strOutputFile, m_clock.WallMs());
    switch (plan.kind) {
    case Continuation::Kind::Continue: return ContinueRun(plan);
    case Continuation::Kind::TimeUp: return CloseTimedOut(plan);
    case Continuation::Kind::NoRecord:
    case Continuation::Kind::Finished: return StartNew();
    case Continuation::Kind::ClockBehind:
    case Continuation::Kind::LogMissing:
    case Continuation::Kind::LogShort:
    case Continuation::Kind::LogTail:
    case Continuation::Kind::Unreadable: break;
    }
    // A Start asked to continue never empties the log instead: a record
    // that cannot be read says why, as each refusal does.
    return FailStart({StartFailure::Kind::Continue, m_strOutputFile, {}, RefusalText(plan, m_strOutputFile)});
}

void MeasurementRun::TakeSettings(const SetupSettings& settings)
{
    m_run.portNumber = settings.portIndex + 1;
    m_run.sampleInterval = settings.interval;
    m_run.measurementTime = settings.measurementTime;
    m_strOutputFile = settings.outputFile;
    m_dOutputVoltage = settings.voltage;
}

// A continued run goes by its record, whatever the Start was given.
void MeasurementRun::TakeRecordedSettings(const RunRecord& record)
{
    m_run.portNumber = PortMap::PortNumber(record.account.port.name);
    m_run.sampleInterval = record.settings.interval;
    m_run.measurementTime = record.settings.measurementTime;
    m_dOutputVoltage = record.settings.voltage;
    m_nChannel = record.settings.channel;
}

// The file is checked first and changed (emptied, or cut to its whole
// lines) only once the port is open, so that a Start that fails leaves
// every file as it was. 0, or Start's failure once shown.
int MeasurementRun::OpenLogAndPort(const std::function<bool(DataLog&, std::string*)>& prepareLog)
{
    std::string reason;
    if (!m_log->Open(m_strOutputFile, &reason))
        return FailStart({StartFailure::Kind::File, m_strOutputFile, {}, reason});
    if (!m_link.OpenPort(m_run.portNumber)) {
        m_log->Abandon();
        return FailStart({StartFailure::Kind::Port, m_link.Ports().Describe(m_run.portNumber), m_link.LastOpen(), {}});
    }
    if (!prepareLog(*m_log, &reason)) {
        m_link.ClosePort();
        m_log->Abandon();
        return FailStart({StartFailure::Kind::File, m_strOutputFile, {}, reason});
    }
    return 0;
}

int MeasurementRun::StartNew()
{
    if (const int failed = OpenLogAndPort([](DataLog& log, std::string* why) { return log.Empty(why); }))
        return failed;
    m_account = {};
    m_earlierAlarms.clear();
    m_earlierAlarmsDropped = 0;
    m_run.tickCount = 0;
    // Read together, so that wall time = start + a line's seconds.
    m_run.startTime = ClockSeconds();
    m_account.started = QDateTime::fromMSecsSinceEpoch(m_clock.WallMs());
    BeginRun();
    return 0;
}

// The log is appended to (a torn last line or NUL padding cut off first:
// never a whole line, the plan saw to that) and the seconds
// go on from the original Start on the wall clock, so that the outage is a
// gap in the times and the measurement time ends where it always would.
int MeasurementRun::ContinueRun(const Continuation& plan)
{
    TakeRecordedSettings(plan.record);
    const std::uint64_t whole = plan.extent.wholeBytes;
    if (const int failed = OpenLogAndPort([whole](DataLog& log, std::string* why) { return log.ContinueAfter(whole, why); }))
        return failed;
    m_continued = Continued{plan, plan.extent.Torn()};
    CarryOn(plan.record.account, plan.linesInLog);
    m_account.interruptions.push_back({plan.interruptedFrom, plan.now, plan.record.account.end});
    // Opening the port took time: the seconds since Start are read anew,
    // with the process clock, so that the two stay tied.
    const std::int64_t wall = m_clock.WallMs();
    const double since = static_cast<double>(wall - m_account.started.toMSecsSinceEpoch()) / 1000.0;
    m_run.startTime = ClockSeconds() - since;
    m_account.interruptions.back().to = since;
    m_account.resumptions.push_back(QDateTime::fromMSecsSinceEpoch(wall));
    // Samples stay on multiples of the interval since the original Start;
    // the seconds of the gap are no skipped samples.
    m_run.tickCount = static_cast<int>(std::floor(since));
    BeginRun();
    return 0;
}

// Nothing is sampled and the port stays closed: the record ends as the run
// would have, at its original Start plus the measurement time.
int MeasurementRun::CloseTimedOut(const Continuation& plan)
{
    TakeRecordedSettings(plan.record);
    m_log->Attach(FullPath(m_strOutputFile));
    m_continued = Continued{plan, false};
    CarryOn(plan.record.account, plan.linesInLog);
    const double end = plan.record.settings.measurementTime;
    m_account.interruptions.push_back({std::min(plan.interruptedFrom, end), end, plan.record.account.end});
    m_account.end = RunEndReason::TimeUp;
    m_account.ended = plan.endsAt;
    m_account.endedAfter = end;
    m_recordPath = RecordPathFor(m_log->Path());
    WriteRecord();
    if (!m_lockToExitStatus)
        ReleaseLog();
    return kClosedTimeUp;
}

// The account goes on from the record's: counts for the whole run. The
// record was last written when something changed; lines the log gained
// since were samples taken. Lines the dead process held never reached the
// file: they count as dropped.
void MeasurementRun::CarryOn(const RunAccount& earlier, std::uint64_t linesInLog)
{
    m_account = earlier;
    // Events still open when the process went are closed at its last sign
    // of life: nobody watched after that.
    m_earlierAlarms = earlier.alarms;
    for (AlarmEvent& event : m_earlierAlarms)
        if (!event.to)
            event.to = std::max(event.from, m_continued->plan.interruptedFrom);
    m_earlierAlarmsDropped = earlier.alarmsDropped;
    if (linesInLog > earlier.lines.written)
        m_account.samplesTaken += linesInLog - earlier.lines.written;
    m_account.end = RunEndReason::Running;
    m_account.ended = {};
    m_account.endedAfter = 0.0;
    m_account.exitStatus.reset();
    m_account.failing = false;
    LogLines lines = earlier.lines;
    lines.written = std::max(linesInLog, earlier.lines.written);
    lines.dropped += lines.held;
    m_log->CountEarlier(lines);
    if (m_account.DownSince())
        m_account.outages.back().to = std::max(m_account.outages.back().from, m_continued->plan.interruptedFrom);
}

// The port is open and the log ready: the run is on.
void MeasurementRun::BeginRun()
{
    m_run.sampleCount = 0;
    m_run.lastSampleFailed = 0;
    m_lastReadEnd = ReadEnd::Reply;
    m_recorded = {};
    m_recordWrites = 0;
    m_recordTrouble.clear();
    // A continued run is silent from when it went on, not from the gap.
    m_watch.Begin(m_run.sampleInterval, m_continued ? RunSeconds() : 0.0);
    m_run.running = 1;

    m_account.port = {PortMap::PortName(m_run.portNumber), m_link.Ports().DeviceFor(m_run.portNumber),
                      m_link.LastDevice(), {}};
    m_recordPath = m_log->IsStream() ? std::string() : RecordPathFor(m_log->Path());
    if (!m_recordPath.empty())
        m_account.port.facts = m_deviceFacts(m_account.port.opened);
    WriteRecord();

    SendReset(m_link);
    SendOutput(m_link, true);
}

void MeasurementRun::ReleaseLog()
{
    m_log->Unlock();
}

// Kept for the status bar and shown at once; Start returns 1.
int MeasurementRun::FailStart(StartFailure failure)
{
    m_startFailure = std::move(failure);
    ReleaseLog();
    m_with.messages.ShowStartFailure(*m_startFailure);
    return 1;
}

void MeasurementRun::OnMeasurementStop()
{
    StopMeasurement();
    m_with.repaint.RequestRepaint();
}

void MeasurementRun::StopMeasurement(RunEndReason reason)
{
    SendOutput(m_link, false);
    EndOutage();
    m_link.ClosePort();
    m_run.running = 0;
    // One last try for lines the disk refused; what stays held is reported.
    m_log->Finish();
    m_account.end = reason;
    m_account.ended = QDateTime::fromMSecsSinceEpoch(m_clock.WallMs());
    m_account.endedAfter = RunSeconds();
    WriteRecord();
    if (!m_lockToExitStatus)
        ReleaseLog();
}

// The record's counts follow: the lines are no longer held.
bool MeasurementRun::SaveHeldLines(const std::string& path, std::string* error)
{
    if (!m_log->SaveHeldTo(path, error))
        return false;
    WriteRecord();
    return true;
}

bool MeasurementRun::StopOnSignal(std::string* error)
{
    error->clear();
    if (m_run.running)
        StopMeasurement(RunEndReason::Signal);
    if (m_log->HeldCount() == 0 || m_log->IsStream())
        return m_log->HeldCount() == 0;
    // Tried name after name: an earlier signal's file is kept.
    constexpr int kNames = 100;
    for (int n = 1; n <= kNames; ++n) {
        const std::string path = HeldPathFor(m_log->Path()) + (n == 1 ? "" : "." + std::to_string(n));
        if (m_log->SaveHeldTo(path, error, AtALink::Keep)) {
            WriteRecord();
            return true;
        }
        if (*error != std::strerror(EEXIST))
            return false;
    }
    return false;
}

void MeasurementRun::SetExitStatus(int status)
{
    m_account.exitStatus = status;
    WriteRecord();
    ReleaseLog();
}

// Never stops the run: a failure is kept for the notices, and the next
// write tries again.
void MeasurementRun::WriteRecord()
{
    if (m_recordPath.empty())
        return;
    m_recorded = StateNow();
    std::string reason;
    ++m_recordWrites;
    // The record's name is the log's, not a way to another file.
    if (WriteWholeFile(m_recordStorage, m_recordPath, RecordJson(RecordOf(*this)).toStdString(), &reason,
                       AtALink::Replace))
        m_recordTrouble.clear();
    else
        m_recordTrouble = reason;
}

MeasurementRun::RecordedState MeasurementRun::StateNow() const
{
    return {m_run.disconnected != 0, m_log->HeldCount() > 0, m_account.failing};
}

void MeasurementRun::RecordOnChange()
{
    if (StateNow() != m_recorded)
        WriteRecord();
}

void MeasurementRun::OnTimer(unsigned /*timerId: every tick counts*/)
{
    if (!m_run.running) {
        m_run.tickCount = 0;
        return;
    }
    const int next = NextTickCount();
    // Due samples among the ticks a held read swallowed are not taken.
    const int lastSkipped = std::min(next - 1, m_run.measurementTime);
    if (lastSkipped > m_run.tickCount)
        m_account.samplesSkipped += static_cast<std::uint64_t>(lastSkipped / m_run.sampleInterval -
                                                               m_run.tickCount / m_run.sampleInterval);
    m_run.tickCount = next;
    if (m_run.tickCount > m_run.measurementTime) {
        StopMeasurement(RunEndReason::TimeUp);
        return;
    }
    if (m_run.tickCount % m_run.sampleInterval != 0)
        return;
    TakeSample();
    WatchSample();
    NoteLineState();
    RecordOnChange();
}

// The count of a tick that arrives now: one more than the last, unless a
// read held the thread (20 s with a silent instrument) and swallowed the
// ticks that fell due meanwhile. So that the measurement time is time, the
// count then jumps to the seconds gone by since Start.
int MeasurementRun::NextTickCount() const
{
    const double seconds = std::round(static_cast<double>(m_clock.NowMs()) / 1000.0 - m_run.startTime);
    if (seconds <= m_run.tickCount + 1)
        return m_run.tickCount + 1;
    return static_cast<int>(std::min<double>(seconds, m_run.measurementTime + 1.0));
}

// Outages begin at the sample that found the line gone and end at the one
// that opened it again.
void MeasurementRun::NoteLineState()
{
    if (m_run.disconnected && !m_account.DownSince())
        m_account.outages.push_back({RunSeconds(), std::nullopt});
    else if (!m_run.disconnected)
        EndOutage();
}

void MeasurementRun::EndOutage()
{
    if (m_account.DownSince())
        m_account.outages.back().to = RunSeconds();
}

bool MeasurementRun::SampleDueOnNextTick() const
{
    const int next = NextTickCount();
    return m_run.running && next <= m_run.measurementTime && next % m_run.sampleInterval == 0;
}

// After a hang-up the port is closed; a sample that falls due tries once to
// open the same device again and, when it opens, goes on at once. No *RST:
// the per-sample commands set the instrument up fully. A sample that cannot
// be taken is not logged, so the log shows the gap.
bool MeasurementRun::LineReady()
{
    if (!m_run.disconnected)
        return true;
    if (m_link.OpenPort(m_run.portNumber)) {
        NoteLineState(); // the outage ends here, not after this sample
        return true;
    }
    SampleFailed(SampleFailure::LineDown);
    return false;
}

// A sample fell due and gave no value: counted, and the window shows why.
void MeasurementRun::SampleFailed(SampleFailure why)
{
    ++m_account.samplesFailed;
    m_account.lastFailure = why;
    m_account.failing = true;
    m_with.repaint.RequestRepaint();
}

void MeasurementRun::TakeSample()
{
    if (!LineReady())
        return;
    // Whatever came after the last read ended (the tail of an over-long
    // reply, a reply too late for its read) answers no query of this sample.
    m_link.DiscardInput();
    SendSampleCommands(m_link);

    char buffer[InstrumentLink::kReplyBufferSize];
    const ReplyResult reply = ReadReading(m_link, buffer);
    m_lastReadEnd = reply.end;
    if (reply.end == ReadEnd::HangUp && !EndsReply(buffer, reply.bytes)) {
        // A reply cut off by the hang-up may end in half a number.
        SampleFailed(SampleFailure::CutOff);
        return;
    }

    m_strReply = FilterReply(buffer);
    const int fields = ParseReply(m_strReply, m_run.reading);
    if (fields == 0) {
        // Nothing usable came back: no value is invented and nothing is
        // logged under a new time; the window tells the user instead.
        m_run.lastSampleFailed = 1;
        ++m_account.samplesWithoutReply;
        SampleFailed(SampleFailure::NoReply);
        return;
    }
    m_run.reading[0] = OhmsOfFieldOne(m_run.reading[0]);
    m_run.lastSampleFailed = 0;
    m_account.failing = false;
    m_run.elapsedTime = ClockSeconds() - m_run.startTime;

    ++m_account.samplesTaken;
    // A line the disk refuses is held and follows later; the status bar says so.
    (void)m_log->AppendLogLine(m_run.elapsedTime, m_run.reading[0]);
    AppendSample(m_run, m_history);
    m_with.repaint.RequestRepaint();
}

} // namespace vesk
