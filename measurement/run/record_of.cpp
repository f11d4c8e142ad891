#include "measurement/run/record_of.h"

#include "measurement/log/output_file.h"

namespace vesk {

RunRecord RecordOf(const MeasurementRun& run)
{
    const RunState& state = run.State();
    RunRecord r;
    r.log = FullPath(run.m_strOutputFile);
    r.started = run.StartedAt();
    r.portName = PortMap::PortName(state.portNumber);
    r.device = run.Link().Ports().DeviceFor(state.portNumber);
    r.openedPath = run.StartDevice();
    r.facts = run.StartDeviceFacts();
    r.interval = state.sampleInterval;
    r.measurementTime = state.measurementTime;
    r.voltage = run.m_dOutputVoltage;
    r.channel = run.m_nChannel;
    r.end = run.EndReason();
    r.ended = run.EndedAt();
    r.endedAfter = run.EndedAfter();
    r.samplesTaken = run.SamplesTaken();
    r.linesWritten = run.Log().WrittenCount();
    r.samplesFailed = run.SamplesFailed();
    r.lastFailure = run.LastFailure();
    r.samplesSkipped = run.SamplesSkipped();
    r.linesHeld = run.Log().HeldCount();
    r.linesDropped = run.Log().DroppedCount();
    r.linesSaved = run.Log().SavedCount();
    r.savedTo = run.Log().SavedPath();
    for (const MeasurementRun::Outage& outage : run.Outages())
        r.disconnections.push_back({outage.from, outage.to});
    if (run.DownSince())
        r.disconnections.push_back({*run.DownSince(), std::nullopt});
    r.exitStatus = run.ExitStatus();
    return r;
}

} // namespace vesk
