// What reading a log line costs: 10^6 lines as the writer makes them (a run
// of one sample a second: a drifting resistance with noise, now and then an
// overrange and a megohm reading), read once with the log's own fast paths
// for the two numbers and once with std::from_chars for both, the line split
// the same way in each. The fast paths stay only while they beat from_chars
// by more than the noise: run with
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and compare the medians.
#include "measurement/log/log_line.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

constexpr long kLines = 1000000;

const std::string& Log()
{
    static const std::string text = [] {
        std::string log;
        std::mt19937 random(1);
        std::normal_distribution<double> noise(0, 0.3);
        for (long i = 0; i < kLines; ++i) {
            double value = 1500 + 50 * std::sin(static_cast<double>(i) / 20000.0) + noise(random);
            if (i % 1000 == 7)
                value = 9.91e37; // the instrument's overrange
            else if (i % 1000 == 500)
                value = 2.5e6;
            log += FormatLogLine(static_cast<double>(i) + 0.32, value);
        }
        return log;
    }();
    return text;
}

bool FromChars(std::string_view text, double& out)
{
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// ParseLogLine without the fast paths.
bool ParsePlain(std::string_view line, double& time, double& value)
{
    std::string_view timeText;
    std::string_view valueText;
    if (!SplitLogLine(line, timeText, valueText) || !FromChars(timeText, time) || !std::isfinite(time))
        return false;
    if (valueText == "nan" || valueText == "-nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return FromChars(valueText, value);
}

template <bool (*Parse)(std::string_view, double&, double&)>
void BM_ReadLines(benchmark::State& state)
{
    const std::string& log = Log();
    for (auto _ : state) {
        double sum = 0;
        long taken = 0;
        for (const char* at = log.data(); at < log.data() + log.size();) {
            const auto* nl = static_cast<const char*>(std::memchr(at, '\n', log.data() + log.size() - at));
            double t = 0, v = 0;
            if (Parse(std::string_view(at, static_cast<std::size_t>(nl - at)), t, v)) {
                sum += t + v;
                ++taken;
            }
            at = nl + 1;
        }
        benchmark::DoNotOptimize(sum);
        if (taken != kLines)
            state.SkipWithError("a written line was not read");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(log.size()));
}

BENCHMARK_TEMPLATE(BM_ReadLines, ParseLogLine)->Name("LogLine/fast_paths")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadLines, ParsePlain)->Name("LogLine/from_chars")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
