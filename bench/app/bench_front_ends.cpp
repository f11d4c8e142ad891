// A run of 1000 samples at an accelerated tick, once through the window and
// once without one: processor time per sample and peak memory of each.
// Each front end runs in a process of its own so that the peaks do not mix:
//   bench_front_ends            runs both and prints a line for each
//   bench_front_ends window     one run through the window (offscreen)
//   bench_front_ends headless   one run without a window
#include "tests/support/fakes.h"
#include "app/headless/headless_run.h"
#include "app/command_ids.h"
#include "app/main_frame.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace vesk;
using namespace vesk::test;

namespace {

constexpr int kSamples = 1000;
constexpr int kFastTickMs = 1; // instead of 1000: the scripted line answers in simulated time

double CpuSeconds()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage); // cannot fail for RUSAGE_SELF
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

long PeakKiB()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

SetupSettings Settings(const QTemporaryDir& dir)
{
    return SetupSettings{0, 1, kSamples, dir.filePath("run.txt").toStdString(), 0.5};
}

void Report(const char* name, double cpuBefore, std::uint64_t samples)
{
    std::printf("%-8s %4llu samples  %7.1f us CPU per sample  peak RSS %6.1f MB\n", name,
                static_cast<unsigned long long>(samples), (CpuSeconds() - cpuBefore) / samples * 1e6,
                PeakKiB() / 1024.0);
}

int RunWindow(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ScriptedLine line;
    CVeskDoc doc;
    auto* view = new CVeskView(line.run, *line.history, line.link, line.clock);
    view->setTimer = [&] { return view->startTimer(kFastTickMs, Qt::PreciseTimer) != 0; };
    view->PresetNextSettings(Settings(dir));
    CMainFrame frame(doc, view);
    frame.show();
    const double cpu = CpuSeconds();
    frame.OnCommand(cmd::MeasurementStart);
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!line.run.running)
            app.quit();
    });
    done.start(10);
    app.exec();
    Report("window", cpu, view->Run().Account().samplesTaken);
    return 0;
}

int RunHeadless(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ScriptedLine line;
    std::FILE* sink = std::fopen("/dev/null", "w");
    HeadlessRun run(line.run, *line.history, line.link, line.clock, Settings(dir), sink, sink, kFastTickMs);
    QObject::connect(&run, &HeadlessRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    const double cpu = CpuSeconds();
    if (!run.Start())
        return 1;
    app.exec();
    Report("headless", cpu, run.Run().Account().samplesTaken);
    std::fclose(sink);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("window"))
        return RunWindow(argc, argv);
    if (mode == QLatin1String("headless"))
        return RunHeadless(argc, argv);
    for (const char* each : {"headless", "window"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(each)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
