// The figures of a span and the CSV export on large logs in Vesk's format,
// generated here:
//   bench_results span [LINES]   the span's figures beside the whole-run
//                                chart's redraw of the same span, in process,
//                                at 10^6 samples (or LINES)
//   bench_results [LINES...]     `vesk --stats` and `vesk --export` on logs of
//                                10^6 lines (or those given: 10000000 for
//                                10^7), with pandas doing the same beside
//                                them where it is installed
// Figures are printed; nothing is asserted.
#include "app/results/stats_text.h"
#include "app/whole_run/whole_run_image.h"
#include "bench/support/timed_command.h"
#include "measurement/log/log_line.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace vesk;
using vesk::bench::Outcome;
using vesk::bench::TimeCommand;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A run of one sample a second, a day's start on the record, a note an
// hour: a slow drift, noise, failed samples and one outage.
void WriteRun(const std::string& log, long lines)
{
    std::FILE* f = std::fopen(log.c_str(), "wb");
    std::FILE* notes = std::fopen((log + ".notes").c_str(), "wb");
    std::FILE* record = std::fopen((log + ".json").c_str(), "wb");
    if (f == nullptr || notes == nullptr || record == nullptr) {
        std::perror(log.c_str());
        std::exit(1);
    }
    std::fputs(R"({"started":{"local":"2026-12-18T02:00:00.000+01:00"},"settings":{"interval_s":1}})", record);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.3);
    for (long i = 0; i < lines; ++i) {
        if (i > lines / 2 && i < lines / 2 + lines / 50)
            continue;
        const double v = i % 1000 == 500 ? NAN : 1500 + 50 * std::sin(i / 20000.0) + noise(random);
        const std::string line = FormatLogLine(static_cast<double>(i) + 0.32, v);
        std::fwrite(line.data(), 1, line.size(), f);
        if (i % 3600 == 1800)
            std::fprintf(notes, "%ld.00\t-\tcheck %ld, probe \"B\"\r\n", i, i / 3600);
    }
    std::fclose(f);
    std::fclose(notes);
    std::fclose(record);
}

void Print(const char* name, long lines, const Outcome& o)
{
    if (o.ran)
        std::printf("%-16s %9ld lines  %7.3f s  peak %7.1f MB\n", name, lines, o.seconds, o.peakMB);
    else
        std::printf("%-16s %9ld lines  failed\n", name, lines);
}

// The best of a few: the time of the work, not of a busy moment.
template <class Work>
double BestMs(Work work)
{
    double best = 1e300;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        work(i);
        best = std::min(best, Seconds(start) * 1e3);
    }
    return best;
}

int Span(long lines, int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::vector<double> t, v;
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.3);
    for (long i = 0; i < lines; ++i) {
        t.push_back(i + 0.32);
        v.push_back(1500 + 50 * std::sin(i / 20000.0) + noise(random));
    }
    const RunSamples samples{t.data(), v.data(), t.size(), 1, 1, nullptr};
    QImage image(1200, 600, QImage::Format_RGB32);
    const double end = t.back();
    for (const double share : {1.0, 0.2}) {
        // A new span each time, as a zoom or a pan makes one: nothing kept fits it.
        const auto spanOf = [&](int i) { return TimeSpan{end * (1 - share) * i / 7, end * (1 - share) * i / 7 + end * share}; };
        WholeRunCache cache;
        const double redraw = BestMs([&](int i) { (void)PaintWholeRun(image, samples, spanOf(i), &cache); });
        volatile double sink = 0;
        const double stats = BestMs([&](int i) {
            const TimeSpan s = spanOf(i);
            sink = StatsOfSpan(t.data(), v.data(), t.size(), 1, s.from, s.to).stdDev;
        });
        std::printf("span of %3.0f%% of %ld samples: figures %7.2f ms, chart redraw %7.2f ms\n", share * 100, lines,
                    stats, redraw);
    }
    return 0;
}

int Commands(const std::vector<long>& sizes)
{
    QTemporaryDir dir;
    const std::string python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? "/usr/bin/python3" : "python3";
    const bool pandas = std::system((python + " -c 'import pandas' 2>/dev/null").c_str()) == 0;
    if (!pandas)
        std::printf("(pandas not installed: scripts/install-deps.sh bench adds it)\n");
    for (const long lines : sizes) {
        const std::string log = dir.filePath("run.txt").toStdString();
        const std::string csv = dir.filePath("out.csv").toStdString();
        WriteRun(log, lines);
        Print("vesk --stats", lines, TimeCommand({VESK_PATH, "--stats", log}));
        Print("vesk --export", lines, TimeCommand({VESK_PATH, "--export", log, "--csv", csv}));
        if (pandas) {
            Print("pandas stats", lines, TimeCommand({python, PANDAS_SCRIPT, "stats", log}));
            Print("pandas export", lines, TimeCommand({python, PANDAS_SCRIPT, "export", log, csv}));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "span")
        return Span(argc >= 3 ? std::atol(argv[2]) : 1000000, argc, argv);
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    return Commands(sizes.empty() ? std::vector<long>{1000000} : sizes);
}
