#pragma once
#include "measurement/data_log.h"
#include "measurement/instrument_link.h"
#include "measurement/run_collaborators.h"
#include "measurement/run_state.h"
#include "measurement/start_failure.h"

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

    // logStorage: where log lines go; the real file system when none is given.
    MeasurementRun(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                   Collaborators collaborators, ILogStorage* logStorage = nullptr);
    // Closing during a run switches the output off and closes the port.
    ~MeasurementRun();
    MeasurementRun(const MeasurementRun&) = delete;
    MeasurementRun& operator=(const MeasurementRun&) = delete;

    void OnMeasurementStart();
    int StartMeasurement(); // 0 started, 1 failed after OK, -1 cancelled
    void OnMeasurementStop();
    void StopMeasurement();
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
    bool SaveHeldLines(const std::string& path, std::string* error) { return m_log->SaveHeldTo(path, error); }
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

    int m_nChannel = 0;            // channel the chart shows, 0..3
    std::string m_strOutputFile;   // the data log's path
    std::string m_strReply;        // filtered reply of the latest sample
    double m_dOutputVoltage = 0.0; // V, stored with the run's settings only

private:
    void TakeSample();
    bool LineReady();
    void SampleFailed();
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
};

} // namespace vesk
