// The whole-run chart on large logs in Vesk's format, generated here:
//   bench_whole_run [--also VESK]... [LINES...]
//                                `vesk --plot` at 1600x900 on logs of 10^5,
//                                10^6 and 10^7 lines (or those given): wall
//                                time and peak memory, with gnuplot and
//                                matplotlib side by side where installed,
//                                three rounds, each with vesk's time over the
//                                faster of the two, after one run of each
//                                that is not counted; --also times another
//                                build of vesk beside (one from before a
//                                change, say) in the same rounds
//   bench_whole_run window [LINES...]
//                                the Whole Run window on such logs of 10^6
//                                and 10^7 lines (or those given), offscreen:
//                                time to open, per appended line while
//                                following, to redraw after a zoom; the
//                                median and 99th percentile of the redraws
//                                for notches of the wheel, dragged spans and
//                                pans; memory
// Figures are printed; nothing is asserted.
#include "app/whole_run_results.h"
#include "app/whole_run_window.h"
#include "bench/support/timed_command.h"
#include "measurement/log/log_line.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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

// A run of one sample a second: a slow drift, noise, spikes and one outage.
void WriteLog(const std::string& path, long lines, long from = 0)
{
    std::FILE* f = std::fopen(path.c_str(), from == 0 ? "wb" : "ab");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::mt19937 random(static_cast<unsigned>(from + 1));
    std::normal_distribution<double> noise(0, 0.3);
    for (long i = from; i < from + lines; ++i) {
        if (i > lines / 2 && i < lines / 2 + lines / 50)
            continue;
        const double v = 1500 + 50 * std::sin(i / 20000.0) + noise(random) + (i % 50000 == 7 ? 30 : 0);
        const std::string line = FormatLogLine(static_cast<double>(i) + 0.32, v);
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

void Print(int round, const std::string& name, long lines, const Outcome& o)
{
    if (o.ran)
        std::printf("round %d  %-12s %9ld lines  %7.3f s  peak %7.1f MB\n", round, name.c_str(), lines, o.seconds,
                    o.peakMB);
    else
        std::printf("round %d  %-12s %9ld lines  failed\n", round, name.c_str(), lines);
}

bool Have(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// One program that draws the log: its command for a log and a picture.
struct Drawer {
    std::string name;
    bool other = false; // gnuplot or matplotlib, not a vesk
    std::function<std::vector<std::string>(const std::string& log, const std::string& png)> command;
    std::vector<Outcome> rounds;
    Outcome warm = {}; // the run before the rounds
};

std::vector<std::string> Gnuplot(const std::string& log, const std::string& png)
{
    return {"gnuplot", "-e",
            "set terminal pngcairo size 1600,900; set output '" + png + "'; plot '" + log + "' using 1:3 with lines"};
}

std::vector<std::string> Matplotlib(const std::string& python, const std::string& log, const std::string& png)
{
    return {python, "-c",
            "import matplotlib; matplotlib.use('Agg'); import matplotlib.pyplot as plt, numpy as np\n"
            "d = np.loadtxt('" + log + "', usecols=(0, 2))\n"
            "f = plt.figure(figsize=(16, 9), dpi=100); plt.plot(d[:, 0], d[:, 1]); f.savefig('" + png + "')"};
}

// Each vesk's time over the faster of the others' in the same round.
void PrintRatios(const std::vector<Drawer>& drawers, int round, long lines)
{
    double fastest = 0;
    for (const Drawer& d : drawers)
        if (d.other && static_cast<int>(d.rounds.size()) > round && d.rounds[round].ran &&
            (fastest == 0 || d.rounds[round].seconds < fastest))
            fastest = d.rounds[round].seconds;
    if (fastest == 0)
        return;
    for (const Drawer& d : drawers)
        if (!d.other && d.rounds[round].ran)
            std::printf("round %d  %-12s %9ld lines  %7.3fx the faster of gnuplot and matplotlib\n", round + 1,
                        d.name.c_str(), lines, d.rounds[round].seconds / fastest);
}

// An other program more than ten times slower than the other one in the
// warm-up cannot be the faster: it is not run in the rounds (gnuplot takes
// minutes on 10^7 lines).
bool FarBehind(const std::vector<Drawer>& drawers, const Drawer& d)
{
    if (!d.other || !d.warm.ran)
        return false;
    for (const Drawer& o : drawers)
        if (o.other && &o != &d && o.warm.ran && d.warm.seconds > 10 * o.warm.seconds)
            return true;
    return false;
}

constexpr int kRounds = 3;

void DrawLog(std::vector<Drawer> drawers, const std::string& log, const std::string& png, long lines)
{
    // Each program once before the rounds, printed but not counted (as
    // hyperfine's --warmup): the first program to run after the log was
    // written, always a vesk, paid for a cold start the others did not.
    for (Drawer& d : drawers) {
        d.warm = TimeCommand(d.command(log, png));
        if (d.warm.ran)
            std::printf("warm-up  %-12s %9ld lines  %7.3f s  (not counted)\n", d.name.c_str(), lines, d.warm.seconds);
    }
    for (const Drawer& d : drawers)
        if (FarBehind(drawers, d))
            std::printf("         %-12s not run in the rounds: over ten times the other's time\n", d.name.c_str());
    for (int round = 0; round < kRounds; ++round) {
        for (Drawer& d : drawers) {
            if (FarBehind(drawers, d))
                continue;
            d.rounds.push_back(TimeCommand(d.command(log, png)));
            Print(round + 1, d.name, lines, d.rounds.back());
        }
        PrintRatios(drawers, round, lines);
    }
}

int Pictures(const std::vector<long>& sizes, const std::vector<std::string>& vesks)
{
    QTemporaryDir dir;
    const bool gnuplot = Have("gnuplot");
    // Debian's own Python, which has Debian's matplotlib, even where another
    // python3 comes first on the PATH.
    const std::string python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? "/usr/bin/python3" : "python3";
    const bool matplotlib = std::system((python + " -c 'import matplotlib, numpy' 2>/dev/null").c_str()) == 0;
    if (!gnuplot || !matplotlib)
        std::printf("(%s%s not installed: scripts/install-deps.sh bench adds them)\n", gnuplot ? "" : "gnuplot ",
                    matplotlib ? "" : "matplotlib");
    std::vector<Drawer> drawers;
    for (std::size_t i = 0; i < vesks.size(); ++i)
        drawers.push_back(Drawer{i == 0 ? "vesk" : QFileInfo(QString::fromStdString(vesks[i])).fileName().toStdString(), false,
                                 [program = vesks[i]](const std::string& log, const std::string& png) {
                                     return std::vector<std::string>{program, "--plot", log, "--png", png};
                                 }, {}});
    if (gnuplot)
        drawers.push_back(Drawer{"gnuplot", true, Gnuplot, {}});
    if (matplotlib)
        drawers.push_back(Drawer{"matplotlib", true, [python](const std::string& log, const std::string& png) {
                                     return Matplotlib(python, log, png);
                                 }, {}});
    for (const long lines : sizes) {
        const std::string log = dir.filePath("run.txt").toStdString();
        const std::string png = dir.filePath("out.png").toStdString();
        WriteLog(log, lines);
        DrawLog(drawers, log, png, lines);
    }
    return 0;
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// Milliseconds since the clock read t.
double MsSince(Clock::time_point t)
{
    return Seconds(t) * 1e3;
}

// The median, the 99th percentile and the slowest of the times taken.
void PrintPercentiles(const char* name, long lines, std::vector<double> ms, const char* what)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double share) {
        const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(ms.size())));
        return ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1];
    };
    std::printf("%-9s %9ld lines  p50 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu %s)\n", name, lines, at(0.5),
                at(0.99), ms.back(), ms.size(), what);
}

// One change of the view and the paint that shows it, as a user waits for it.
template <typename Change>
double Timed(QWidget* chart, Change change)
{
    const auto start = Clock::now();
    change();
    (void)chart->grab();
    return MsSince(start);
}

// Notches of the wheel at random columns: in from the whole run to a span
// of some ten thousandths of it, and out again, twice.
std::vector<double> WheelZooms(WholeRunWindow& window, QWidget* chart)
{
    std::mt19937 random(7);
    std::vector<double> ms;
    window.ZoomTo(std::nullopt);
    (void)chart->grab();
    for (int round = 0; round < 2; ++round) {
        for (const double factor : {0.8, 1 / 0.8}) {
            for (int notch = 0; notch < 40; ++notch) {
                const RECT frame = window.Layout().frame;
                const int x = frame.left + static_cast<int>(random() % static_cast<unsigned>(frame.right - frame.left));
                ms.push_back(Timed(chart, [&] { window.ZoomAboutColumn(x, factor); }));
            }
        }
    }
    return ms;
}

// Spans dragged out anywhere in the run, from half of it to a thousandth.
std::vector<double> DragZooms(WholeRunWindow& window, QWidget* chart, double end)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> share(0, 1);
    std::vector<double> ms;
    for (int i = 0; i < 60; ++i) {
        const double length = end * std::pow(10.0, -0.3 - 2.7 * share(random));
        const double from = (end - length) * share(random);
        ms.push_back(Timed(chart, [&] { window.ZoomTo(TimeSpan{from, from + length}); }));
    }
    return ms;
}

// A span of the given share of the run dragged along it a few columns at a
// time, as a drag with the middle button moves it, then moved by the keys.
void Pans(WholeRunWindow& window, QWidget* chart, double end, double share, long lines)
{
    std::mt19937 random(13);
    window.ZoomTo(TimeSpan{end * (0.5 - share / 2), end * (0.5 + share / 2)});
    (void)chart->grab();
    std::vector<double> drag, keys;
    for (int i = 0; i < 150; ++i) {
        const int columns = static_cast<int>(random() % 12) + 1;
        drag.push_back(Timed(chart, [&] { window.PanByColumns(i / 25 % 2 ? -columns : columns); }));
    }
    for (int i = 0; i < 40; ++i)
        keys.push_back(Timed(chart, [&] { window.PanByShare(i / 10 % 2 ? -0.1 : 0.1); }));
    const std::string what = "of a " + std::to_string(static_cast<int>(std::lround(1 / share))) + "th";
    PrintPercentiles("drag pan", lines, drag, ("drags " + what).c_str());
    PrintPercentiles("key pan", lines, keys, ("arrow keys " + what).c_str());
}

// The window opened on the log: time to the first paint, and memory.
void Open(WholeRunWindow& window, QWidget* chart, const QString& log, long lines, long before)
{
    const auto start = Clock::now();
    window.ShowLog(log);
    (void)chart->grab();
    std::printf("open      %9ld lines  %8.1f ms  (read and first paint)\n", lines, MsSince(start));
    std::printf("memory    %9ld lines  %8.1f MB resident with the log open (+%.1f MB for it)\n", lines,
                ResidentKiB() / 1024.0, (ResidentKiB() - before) / 1024.0);
}

void Follow(WholeRunWindow& window, QWidget* chart, const QString& log, long lines)
{
    constexpr int kAppended = 300;
    const auto start = Clock::now();
    for (int i = 0; i < kAppended; ++i) {
        WriteLog(log.toStdString(), 1, lines + i);
        window.Follow();
        (void)chart->grab();
    }
    std::printf("follow    %9ld lines  %8.3f ms per appended line (read, reduce, paint)\n", lines,
                MsSince(start) / kAppended);
}

int Window(long lines, int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString log = dir.filePath("run.txt");
    WriteLog(log.toStdString(), lines);
    const long before = ResidentKiB();
    WholeRunWindow window;
    window.resize(1200, 700);
    window.show();
    QWidget* chart = window.findChild<QWidget*>(QStringLiteral("chart"));
    Open(window, chart, log, lines, before);
    Follow(window, chart, log, lines);
    const double end = window.Log()->Reader().Times().back();
    std::printf("zoom      %9ld lines  %8.1f ms to redraw a fifth of the run\n", lines,
                Timed(chart, [&] { window.ZoomTo(TimeSpan{end * 0.4, end * 0.6}); }));
    std::printf("figures   %9ld lines  %8.1f ms for that fifth's figures, once the view stands still\n", lines,
                Timed(chart, [&] { (void)window.Results()->FiguresText(); }));
    std::printf("unzoom    %9ld lines  %8.1f ms to redraw the whole run\n", lines,
                Timed(chart, [&] { window.ZoomTo(std::nullopt); }));
    PrintPercentiles("wheel", lines, WheelZooms(window, chart), "notches in and out");
    PrintPercentiles("drag zoom", lines, DragZooms(window, chart, end), "spans of 1/2 to 1/1000");
    Pans(window, chart, end, 0.2, lines);
    Pans(window, chart, end, 0.002, lines);
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    std::printf("peak      %9ld lines  %8.1f MB\n", lines, usage.ru_maxrss / 1024.0);
    return 0;
}

// Each size in a process of its own, so that its memory is its own.
int Windows(const std::vector<long>& sizes, int argc, char** argv)
{
    int failed = 0;
    for (const long lines : sizes) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const int status = Window(lines, argc, argv);
            std::fflush(stdout); // _exit does not
            _exit(status);
        }
        int status = 0;
        (void)waitpid(child, &status, 0);
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "window") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::vector<long> sizes;
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::atol(argv[i]));
        if (sizes.empty())
            sizes = {1000000, 10000000};
        return Windows(sizes, 1, argv);
    }
    std::vector<long> sizes;
    std::vector<std::string> vesks{VESK_PATH};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--also" && i + 1 < argc)
            vesks.emplace_back(argv[++i]);
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000, 10000000};
    return Pictures(sizes, vesks);
}
