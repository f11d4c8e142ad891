// Figures of a run: processor time and wall time per sample against the
// simulated instrument, processor time of the sample's own code on a
// scripted line, and memory over a long run.
#include "bench/measurement/null_disk.h"
#include "tests/support/fakes.h"
#include "measurement/line/qt_serial_device.h"
#include "tools/sim_instrument.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vesk;
using namespace vesk::test;

namespace {

double ThreadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u); // this thread only: the instrument's thread is not ours
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

long PeakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Notes when the sample asked for its repaint.
struct TimedWindow : FakeWindow {
    std::int64_t repaintAt = 0;
    void RequestRepaint() override { repaintAt = ProcessClockMs(); FakeWindow::RequestRepaint(); }
};

// Each iteration is one tick that takes a sample from the simulated
// instrument, which answers at once. The floor of such a sample is the
// 100 ms wait plus the 200 ms of silence that ends the reply.
void BM_SampleOnPseudoTerminal(benchmark::State& state)
{
    sim::SimInstrument sim;
    if (!sim.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    QTemporaryDir dir;
    LineWithRun<SteadyClock, QtSerialDevice> line;
    line.ports.BindDevice(1, sim.DevicePath());
    TimedWindow window;
    window.answer = SetupSettings{0, 1, 10000000, (dir.path() + "/log.txt").toStdString(), 0.5};
    MeasurementRun measurement(line.run, *line.history, line.link, line.clock, {window, window, window});
    measurement.OnMeasurementStart();

    double cpu = 0, overFloor = 0;
    for (auto _ : state) {
        const double cpu0 = ThreadCpuMs();
        const auto tick = ProcessClockMs();
        measurement.OnTimer(1);
        cpu += ThreadCpuMs() - cpu0;
        overFloor += static_cast<double>(window.repaintAt - tick) - 300.0;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_sample"] = cpu / n;
    state.counters["wall_ms_over_300ms_floor"] = overFloor / n;
    state.counters["samples"] = static_cast<double>(line.run.sampleCount);
}
BENCHMARK(BM_SampleOnPseudoTerminal)->Iterations(25)->Unit(benchmark::kMillisecond);

// Each iteration is one tick that takes a sample on a scripted line in fake
// time, with a log and a record that cost nothing: what is left is the
// sample's own code (commands, reply, parse, history), whose share the
// pseudo-terminal's system calls hide above.
void BM_SampleOnScriptedLine(benchmark::State& state)
{
    ScriptedLine line;
    FakeWindow window;
    bench::NullLogStorage storage;
    bench::NullLogStorage recordDisk;
    window.answer = SetupSettings{0, 1, 10000000, "/tmp/run.txt", 0.5};
    MeasurementRun measurement(line.run, *line.history, line.link, line.clock, {window, window, window},
                               &storage, &recordDisk);
    measurement.OnMeasurementStart();
    FakeTicker ticker(line.clock);
    for (auto _ : state) {
        ticker.Next();
        line.device.written.clear(); // the double's own record, not the program's memory
        measurement.OnTimer(1);
    }
    state.counters["samples"] = static_cast<double>(line.run.sampleCount);
    if (measurement.Account().samplesTaken != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a tick took no sample");
}
BENCHMARK(BM_SampleOnScriptedLine)->Unit(benchmark::kMicrosecond);

// 1,000 samples on a scripted line in simulated time: peak memory after the
// first 100 samples and after all of them.
void BM_MemoryOverThousandSamples(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        ScriptedLine line;
        FakeWindow window;
        window.answer = SetupSettings{0, 1, 10000000, (dir.path() + "/log.txt").toStdString(), 0.5};
        MeasurementRun measurement(line.run, *line.history, line.link, line.clock, {window, window, window});
        measurement.OnMeasurementStart();
        long after100 = 0;
        for (int i = 1; i <= 1000; ++i) {
            line.clock.now += 1000;
            line.device.written.clear(); // the double's own record, not the program's memory
            measurement.OnTimer(1);
            if (i == 100)
                after100 = PeakRssKb();
        }
        state.counters["peak_rss_kb_after_100"] = static_cast<double>(after100);
        state.counters["peak_rss_kb_after_1000"] = static_cast<double>(PeakRssKb());
    }
}
BENCHMARK(BM_MemoryOverThousandSamples)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
