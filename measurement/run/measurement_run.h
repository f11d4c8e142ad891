#pragma once
#include "measurement/log/data_log.h"
#include "measurement/line/device_facts.h"
#include "measurement/line/instrument_link.h"
#include "measurement/run/run_collaborators.h"
#include "measurement/run/run_continuation.h"
#include "measurement/run/run_watch.h"
#include "measurement/record/run_account.h"
#include "measurement/record/run_record.h"
#include "measurement/run_state.h"
#include "measurement/run/start_failure.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

// One measurement run at a time: Start, Stop, the tick that takes samples,
// and the log they go to. A front end (the window, or the run without one)
// owns it, forwards its commands and ticks and supplies its collaborators.
class MeasurementRun {
public:
    struct Collaborators {
        ISettingsPrompt& settings;
        IMessageBox& messages;
        IRepaintRequest& repaint;
    };

    // logStorage: where log lines go; recordStorage: where the run record
    // is replaced; the real file system for each when none is given.
    // deviceFacts: what the record says of the opened device; the system's
    // serial ports, listed at Start, when none is given.
    MeasurementRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                   Collaborators collaborators, ILogStorage* logStorage = nullptr,
                   ILogStorage* recordStorage = nullptr, DeviceFactsSource deviceFacts = {});
    // Closing during a run switches the output off and closes the port.
    ~MeasurementRun();
    MeasurementRun(const MeasurementRun&) = delete;
    MeasurementRun& operator=(const MeasurementRun&) = delete;

    void OnMeasurementStart();
    // 0 started, 1 failed after OK, -1 cancelled, 2 a run to continue was
    // closed instead, its measurement time being over (kClosedTimeUp).
    int StartMeasurement();
    static constexpr int kClosedTimeUp = 2;
    void OnMeasurementStop();
    // reason: what the run record gives as its end.
    void StopMeasurement(RunEndReason reason = RunEndReason::Stopped);
    void OnTimer(unsigned timerId);
    // The next tick will take a sample (and with a silent instrument hold
    // the thread for up to 20.1 s).
    bool SampleDueOnNextTick() const;
    // The latest sample's read ended by its time limit with nothing at all.
    bool LastReadWasSilent() const { return m_lastReadEnd == ReadEnd::Silence; }

    const RunState& State() const { return m_run; }
    const SampleHistory& History() const { return m_history; }
    const InstrumentLink& Link() const { return m_link; }
    const DataLog& Log() const { return *m_log; }
    // Lines still held after the run go to another file instead (the user
    // chose it); false, with the system's reason, when they could not.
    bool SaveHeldLines(const std::string& path, std::string* error);
    // A signal (a logout, a dropped session, Ctrl+C) ends the run as Stop
    // does, and no one can be asked where held lines go: they are saved
    // beside the log in a file of their own, LOG.held (LOG.held.2 and on
    // when that name is taken, never replacing one), which the record
    // names. False, with the reason, when lines stay held.
    bool StopOnSignal(std::string* error);
    // What kept the last confirmed Start from running; none after a good
    // Start or a cancel.
    const std::optional<StartFailure>& FailedStart() const { return m_startFailure; }

    // The account of the latest run (of none, before the first Start): its
    // counts, the log's lines as they stand now, the outages, the end. A
    // failed Start binds the log anew and leaves the rest as it was.
    RunAccount Account() const;

    // The run record beside a regular-file log (none for a stream): written
    // at Start, when the line goes down or comes back, when lines are held
    // or written back, when samples start or stop failing, and at the end.
    // A record that cannot be written is a notice (the account's
    // recordTrouble); the run goes on.
    std::uint64_t RecordWrites() const { return m_recordWrites; }
    // A run without a window ends with an exit status; the record keeps it.
    // The log stays locked until then (HoldLockForExitStatus), else until
    // the run ends.
    void SetExitStatus(int status);
    void HoldLockForExitStatus() { m_lockToExitStatus = true; }

    // What the latest Start that continued a run found: the plan it went by
    // and whether it cut a torn last line or NUL padding off the log (the
    // plan's extent says which); none after a new run.
    struct Continued {
        Continuation plan;
        bool cutTornLine = false;
    };
    const std::optional<Continued>& ContinuedFrom() const { return m_continued; }

    // The limits the run is watched for, and who hears of their events.
    RunWatch& Watch() { return m_watch; }
    const RunWatch& Watch() const { return m_watch; }

    int m_nChannel = 0;            // channel the chart shows, 0..3
    std::string m_strOutputFile;   // the data log as given; the log and its words use its full path
    std::string m_strReply;        // filtered reply of the latest sample
    double m_dOutputVoltage = 0.0; // V, stored with the run's settings only

private:
    void TakeSample();
    void WatchSample();
    bool LineReady();
    void SampleFailed(SampleFailure why);
    void WriteRecord();
    void RecordOnChange();
    int NextTickCount() const;
    void NoteLineState();
    void EndOutage();
    int FailStart(StartFailure failure);
    void TakeSettings(const SetupSettings& settings);
    void TakeRecordedSettings(const RunRecord& record);
    int OpenLogAndPort(const std::function<bool(DataLog&, std::string*)>& prepareLog);
    int StartNew();
    int ContinueRun(const Continuation& plan);
    int CloseTimedOut(const Continuation& plan);
    void CarryOn(const RunAccount& earlier, std::uint64_t linesInLog);
    void BeginRun();
    void ReleaseLog();
    double ClockSeconds();
    double RunSeconds();

    RunState& m_run;
    SampleHistory& m_history;
    InstrumentLink& m_link;
    IClock& m_clock;
    Collaborators m_with;
    std::unique_ptr<DataLog> m_log;
    std::optional<StartFailure> m_startFailure;
    ReadEnd m_lastReadEnd = ReadEnd::Reply;
    // The log's lines and the record's path and trouble are filled in as
    // Account() reads them: the log and WriteRecord keep them.
    RunAccount m_account;

    std::unique_ptr<ILogStorage> m_ownRecordStorage;
    ILogStorage& m_recordStorage;
    std::string m_recordPath; // empty: no record for this run
    std::string m_recordTrouble;
    std::uint64_t m_recordWrites = 0;
    // What the record last said of the line, the held lines and the latest
    // sample; a change of any is written at once.
    struct RecordedState {
        bool down = false;
        bool holding = false;
        bool failing = false;
        bool operator==(const RecordedState&) const = default;
    };
    RecordedState m_recorded;
    RecordedState StateNow() const;
    DeviceFactsSource m_deviceFacts;
    std::optional<Continued> m_continued;
    bool m_lockToExitStatus = false;
    // A continued run's events from before its interruption.
    std::vector<AlarmEvent> m_earlierAlarms;
    std::uint64_t m_earlierAlarmsDropped = 0;
    RunWatch m_watch;
};

} // namespace vesk
