// What the run record costs: one rewrite (the record built from a run, made
// into JSON and replaced through a temporary file with both flushes), timed
// 200 times on the disk under the build tree (VESK_BENCH_DIR picks another
// folder); and how many rewrites a day-long run at one sample per second
// with one disconnection of a minute makes, counted over a scripted line in
// fake time.
#include "measurement/log/file_log_storage.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/record/run_record.h"
#include "bench/measurement/null_disk.h"
#include "tests/support/fakes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

using namespace vesk;
using vesk::bench::NullLogStorage;

namespace {

constexpr int kRewrites = 200;
constexpr int kDaySeconds = 86400;

RunRecord DayRecord()
{
    RunRecord r;
    r.settings = {1, kDaySeconds, 0.5, 0};
    RunAccount& a = r.account;
    a.lines.path = "/home/u/run.txt";
    a.started = QDateTime::currentDateTime();
    a.port.name = "COM1";
    a.port.device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    a.port.opened = "/dev/ttyUSB0";
    a.port.facts = {QString::fromStdString(a.port.device), "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};
    a.samplesTaken = a.lines.written = 86340;
    a.samplesFailed = 60;
    a.lastFailure = SampleFailure::LineDown;
    a.outages.push_back({40000.31, 40060.32});
    return r;
}

void BM_Rewrite(benchmark::State& state)
{
    const char* base = std::getenv("VESK_BENCH_DIR");
    std::string folder = std::string(base ? base : VESK_BENCH_SCRATCH) + "/run_record.XXXXXX";
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = folder + "/run.txt.json";
    const RunRecord record = DayRecord();
    FileLogStorage files;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        const bool ok = WriteWholeFile(files, path, RecordJson(record).toStdString(), &error);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (!ok)
            state.SkipWithError(error.c_str());
    }
    std::error_code ignored; // leftovers in the build tree are harmless
    std::filesystem::remove_all(folder, ignored);
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

// A day at 1 s with the adapter unplugged for a minute at 40,000 s.
void BM_RewritesPerDay(benchmark::State& state)
{
    for (auto _ : state) {
        test::ScriptedLine line;
        test::FakeWindow window;
        NullLogStorage storage;
        NullLogStorage recordDisk;
        MeasurementRun run(line.run, *line.history, line.link, line.clock, {window, window, window}, &storage,
                           &recordDisk);
        window.answer = SetupSettings{0, 1, kDaySeconds, "/tmp/run.txt", 0.5};
        run.OnMeasurementStart();
        test::FakeTicker ticker(line.clock);
        for (int tick = 1; tick <= kDaySeconds + 1; ++tick) {
            if (tick == 40000)
                line.device.Unplug();
            if (tick == 40060)
                line.device.openFails = OpenOutcome::Opened;
            ticker.Next();
            run.OnTimer(1);
        }
        run.SetExitStatus(0); // as a run without a window ends
        state.counters["rewrites"] = recordDisk.writes;
        const RunAccount account = run.Account();
        state.counters["samples"] = static_cast<double>(account.samplesTaken);
        state.counters["outages"] = static_cast<double>(account.outages.size());
    }
}

BENCHMARK(BM_Rewrite)->Name("RunRecord/rewrite")->Iterations(kRewrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewritesPerDay)->Name("RunRecord/day_with_one_disconnection")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
