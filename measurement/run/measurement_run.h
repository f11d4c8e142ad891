#pragma once
#include "measurement/log/data_log.h"
#include "measurement/line/device_facts.h"
#include "measurement/line/instrument_link.h"
#include "measurement/run/run_collaborators.h"
#include "measurement/record/run_record.h"
#include "measurement/record/run_record_file.h"
#include "measurement/run_state.h"
#include "measurement/run/start_failure.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // logStorage: where log lines go; recordSteps: how the run record is
    // replaced; the real file system for each when none is given.
    // deviceFacts: what the record says of the opened device; the system's
    // serial ports, listed at Start, when none is given.
    MeasurementRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                   Collaborators collaborators, ILogStorage* logStorage = nullptr,
                   IRecordSteps* recordSteps = nullptr, DeviceFactsSource deviceFacts = {});
    // Closing during a run switches the output off and closes the port.
    ~MeasurementRun();
    MeasurementRun(const MeasurementRun&) = delete;
    MeasurementRun& operator=(const MeasurementRun&) = delete;

    void OnMeasurementStart();
    int StartMeasurement(); // 0 started, 1 failed after OK, -1 cancelled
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
    // Samples of the current run: taken (each logged or held for the log),
    // and due but failed (no usable reply, or the line was down), of which
    // those without a usable reply; and those not taken at all because
    // their second went by while a read held the thread.
    std::uint64_t SamplesTaken() const { return m_samplesTaken; }
    std::uint64_t SamplesFailed() const { return m_samplesFailed; }
    std::uint64_t SamplesWithoutReply() const { return m_samplesWithoutReply; }
    std::uint64_t SamplesSkipped() const { return m_samplesSkipped; }
    // When the line was down, in seconds since Start: from the sample that
    // found it gone to the one that opened it again, or to the end.
    struct Outage {
        double from;
        double to;
    };
    const std::vector<Outage>& Outages() const { return m_outages; }
    double SecondsDisconnected() const;
    // What kept the last confirmed Start from running; none after a good
    // Start or a cancel.
    const std::optional<StartFailure>& FailedStart() const { return m_startFailure; }

    // The run record beside a regular-file log (none for a stream): written
    // at Start, when the line goes down or comes back, when lines are held
    // or written back, when samples start or stop failing, and at the end.
    // A record that cannot be written is a notice; the run goes on.
    const std::string& RecordPath() const { return m_recordPath; }
    // Why the latest write of the record failed; empty after one that worked.
    const std::string& RecordTrouble() const { return m_recordTrouble; }
    std::uint64_t RecordWrites() const { return m_recordWrites; }
    // A run without a window ends with an exit status; the record keeps it.
    void SetExitStatus(int status);
    std::optional<int> ExitStatus() const { return m_exitStatus; }
    // The wall-clock instant that 0 s in the log stands for.
    const QDateTime& StartedAt() const { return m_startedAt; }
    RunEndReason EndReason() const { return m_endReason; }
    const QDateTime& EndedAt() const { return m_endedAt; }
    double EndedAfter() const { return m_endedAfter; } // s since Start
    // Why the latest failed sample of the run failed; None when none did.
    SampleFailure LastFailure() const { return m_lastFailure; }
    // The line is down since this many seconds after Start.
    const std::optional<double>& DownSince() const { return m_downSince; }
    // The device as opened at Start (its true name), and what the system knew of it.
    const std::string& StartDevice() const { return m_startDevice; }
    const DeviceFacts& StartDeviceFacts() const { return m_startFacts; }

    int m_nChannel = 0;            // channel the chart shows, 0..3
    std::string m_strOutputFile;   // the data log's path
    std::string m_strReply;        // filtered reply of the latest sample
    double m_dOutputVoltage = 0.0; // V, stored with the run's settings only

private:
    void TakeSample();
    bool LineReady();
    void SampleFailed(SampleFailure why);
    void WriteRecord();
    void RecordOnChange();
    int NextTickCount() const;
    void NoteLineState();
    int FailStart(StartFailure failure);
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
    std::uint64_t m_samplesTaken = 0;
    std::uint64_t m_samplesFailed = 0;
    std::uint64_t m_samplesWithoutReply = 0;
    std::uint64_t m_samplesSkipped = 0;
    std::vector<Outage> m_outages;
    std::optional<double> m_downSince; // s since Start
    SampleFailure m_lastFailure = SampleFailure::None; // kind of the latest failed sample
    bool m_failing = false; // the latest due sample failed

    std::unique_ptr<IRecordSteps> m_ownRecordSteps;
    IRecordSteps& m_recordSteps;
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
    QDateTime m_startedAt;
    QDateTime m_endedAt;
    double m_endedAfter = 0.0;
    RunEndReason m_endReason = RunEndReason::Running;
    std::optional<int> m_exitStatus;
    std::string m_startDevice;
    DeviceFacts m_startFacts;
    DeviceFactsSource m_deviceFacts;
};

} // namespace vesk
