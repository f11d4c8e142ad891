// What watching a run for limits costs, and how soon someone is told:
// - the cost per sample of checking limits (the tracker alone, and the
//   run's watch with a listener), for samples that make no event, as a run
//   mostly has them;
// - the delay from the sample that crosses a limit to the alarm command's
//   start (the process has exec'd: QProcess::started), /bin/true, 50 times,
//   printed as median and worst.
#include "app/alarm/alarm_relay.h"
#include "measurement/run/run_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

const RunLimits kLimits{1000.0, 2000.0, 60};

void BM_TrackerNoLimits(benchmark::State& state)
{
    AlarmTracker tracker;
    tracker.Begin();
    double t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.Feed(1500.0, t += 1.0));
}
BENCHMARK(BM_TrackerNoLimits);

void BM_TrackerInsideLimits(benchmark::State& state)
{
    AlarmTracker tracker;
    tracker.SetLimits(kLimits);
    tracker.Begin();
    double t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.Feed(1500.0, t += 1.0));
}
BENCHMARK(BM_TrackerInsideLimits);

// What MeasurementRun adds to a sample: the watch, its listener list, and
// whether the record must be written.
void BM_RunWatchInsideLimits(benchmark::State& state)
{
    RunWatch watch;
    watch.SetLimits(kLimits);
    int heard = 0;
    watch.AddListener([&heard](const AlarmChange&) { ++heard; });
    watch.Begin(1);
    double t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.Sample(1500.0, t += 1.0));
}
BENCHMARK(BM_RunWatchInsideLimits);

void PrintHookDelay()
{
    constexpr int kRuns = 50;
    RunWatch watch;
    watch.SetLimits(kLimits);
    AlarmRelay relay(watch, [] { return AlarmContext{QDateTime::currentDateTime(), "/tmp/run.txt", "COM1"}; },
                     [](bool, const std::string&) {});
    relay.SetCommand(QStringList{"/bin/true"});
    QElapsedTimer clock;
    qint64 startedAt = -1;
    QObject::connect(relay.Command(), &AlarmCommand::started, [&] { startedAt = clock.nsecsElapsed(); });
    std::vector<double> delaysMs;
    watch.Begin(1);
    for (int i = 0; i < kRuns; ++i) {
        startedAt = -1;
        clock.start();
        (void)watch.Sample(2500.0, 2.0 * i); // crosses the high limit: the command starts
        while (startedAt < 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        delaysMs.push_back(double(startedAt) / 1e6);
        (void)watch.Sample(1500.0, 2.0 * i + 1); // back inside: an end, whose command is waited out too
        while (relay.Command()->Running() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    std::sort(delaysMs.begin(), delaysMs.end());
    std::printf("hook delay, crossing sample to the command's start (%d runs of /bin/true): median %.2f ms, worst %.2f ms\n",
                kRuns, delaysMs[kRuns / 2], delaysMs.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHookDelay();
    return 0;
}
