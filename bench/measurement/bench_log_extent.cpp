// What a continued run reads of its log before it goes on: the last line's
// time from the tail (ReadLogExtent), and the count of its lines (CountLines,
// the whole file once), on a four-week log at one sample per second (some
// 2.4 million lines, 80 MB) under the build tree (VESK_BENCH_DIR picks
// another folder). The second reading finds the file in the system's cache,
// as a continuation right after a crash would; a cold read after a reboot
// adds the disk's time for the count.
#include "measurement/log/log_extent.h"
#include "measurement/log/log_line.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

constexpr int kSeconds = 28 * 86400;

std::string MakeLog()
{
    const char* base = std::getenv("VESK_BENCH_DIR");
    std::string folder = std::string(base ? base : VESK_BENCH_SCRATCH) + "/log_extent.XXXXXX";
    if (!mkdtemp(folder.data()))
        return {};
    const std::string path = folder + "/run.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return {};
    for (int s = 1; s <= kSeconds; ++s)
        std::fputs(FormatLogLine(s, 1499.83 + (s % 7)).c_str(), file);
    std::fclose(file);
    return path;
}

const std::string& Log()
{
    static const std::string path = MakeLog();
    return path;
}

void BM_LastLineFromTheTail(benchmark::State& state)
{
    if (Log().empty())
        return state.SkipWithError("no scratch log");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLogExtent(Log()));
    state.counters["lastSeconds"] = ReadLogExtent(Log()).lastSeconds.value_or(-1);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(Log())) / 1e6;
}

void BM_CountLines(benchmark::State& state)
{
    if (Log().empty())
        return state.SkipWithError("no scratch log");
    const std::uint64_t size = std::filesystem::file_size(Log());
    for (auto _ : state)
        benchmark::DoNotOptimize(CountLines(Log(), size));
    state.counters["lines"] = static_cast<double>(CountLines(Log(), size));
}

BENCHMARK(BM_LastLineFromTheTail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!Log().empty())
        std::filesystem::remove_all(std::filesystem::path(Log()).parent_path());
    return 0;
}
