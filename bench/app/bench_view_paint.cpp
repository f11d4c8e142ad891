// Whole-view paint with a full window of 100 samples at 640 x 480, three ways:
// rolling (a new sample and a new clock second per frame, as in a live run),
// static (the same frame again, as an expose repaints it) and a floor that
// draws as many lines, boxes and texts with QPainter alone.
//
// Besides Google Benchmark's flags:
//   --callgrind-rolling=N, --callgrind-static=N, --callgrind-floor=N paint N
//     frames after a warm-up and exit, for
//       valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' bench_view_paint --callgrind-rolling=200
//     whose instruction count divided by N is the cost of one frame (the
//     view's OnDraw, or the floor's QPainter calls; filling the canvas is
//     outside both).
//   --soak=N paints the live view once per sample for N samples (default
//     10^6) and prints the process's resident memory at 10^3 samples, at
//     each power of ten after it, and at the end.
#include "tests/support/fakes.h"
#include "chart/image_dc.h"
#include "measurement/run/sample_history.h"
#include "app/vesk_view.h"

#include <QApplication>
#include <QFont>
#include <QStaticText>
#include <QString>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

constexpr int kWidthPx = 640;
constexpr int kHeightPx = 480;

// The next second of the run, counted across every run of every benchmark:
// a live clock line never shows a second twice, and the benchmark library
// runs each benchmark several times in one process.
int NextSecondOfTheRun()
{
    static int second = 0;
    return second++;
}

// The view over a scripted line, sized as the benchmark's canvas.
struct PaintedView {
    ScriptedLine line;
    CVeskView view{line.run, *line.history, line.link, line.clock};

    PaintedView()
    {
        view.setTimer = [] { return true; };
        view.resize(kWidthPx, kHeightPx);
    }
    // The next second of the run: its sample enters the window and the
    // clock line shows it.
    void NextSecond()
    {
        const int second = NextSecondOfTheRun();
        line.run.elapsedTime = second * 1.0;
        line.run.reading[0] = 1500 + 20 * std::sin(second * 0.1);
        AppendSample(line.run, *line.history);
    }
    void FillWindow()
    {
        for (int i = 0; i < SampleHistory::kWindow; ++i)
            NextSecond();
    }
};

void PaintInto(CVeskView& view, QImage& canvas)
{
    canvas.fill(Qt::white);
    CImageDC dc(&canvas);
    view.OnDraw(&dc);
    benchmark::DoNotOptimize(canvas.constBits());
}

void BM_ViewPaintRolling(benchmark::State& state)
{
    PaintedView painted;
    painted.FillWindow();
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    for (auto _ : state) {
        painted.NextSecond();
        PaintInto(painted.view, canvas);
    }
}
BENCHMARK(BM_ViewPaintRolling)->Unit(benchmark::kMicrosecond);

void BM_ViewPaintStatic(benchmark::State& state)
{
    PaintedView painted;
    painted.FillWindow();
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    for (auto _ : state)
        PaintInto(painted.view, canvas);
}
BENCHMARK(BM_ViewPaintStatic)->Unit(benchmark::kMicrosecond);

// What one paint of the view draws.
struct DrawnCounts {
    int lines = 0;
    int boxes = 0; // rectangles, ellipses and filled regions
    std::vector<QString> texts;
};

// A surface that counts what it draws, for the floor.
class CountingDC final : public CImageDC {
public:
    CountingDC(QImage* pImage, DrawnCounts& counts) : CImageDC(pImage), m_counts(counts) {}

protected:
    void OnLineTo(POINT from, POINT to) override { ++m_counts.lines; CImageDC::OnLineTo(from, to); }
    void OnRectangle(const RECT& rc) override { ++m_counts.boxes; CImageDC::OnRectangle(rc); }
    void OnEllipse(const RECT& rc) override { ++m_counts.boxes; CImageDC::OnEllipse(rc); }
    void OnPaintRgn(const RECT& rc) override { ++m_counts.boxes; CImageDC::OnPaintRgn(rc); }
    void OnTextOut(int x, int y, std::string_view text) override
    {
        m_counts.texts.push_back(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        CImageDC::OnTextOut(x, y, text);
    }

private:
    DrawnCounts& m_counts;
};

DrawnCounts CountPaint(CVeskView& view)
{
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawnCounts counts;
    CountingDC dc(&canvas, counts);
    view.OnDraw(&dc);
    return counts;
}

// A rough floor: as many one-pixel line segments, 5 x 5 boxes and texts
// (the same strings, laid out once in one 12 px Liberation Sans) as the
// static view paints, drawn straight with QPainter on a canvas of the same
// size. No shaping per frame: the view's kept texts skip it too.
void BM_RawQPainterFloor(benchmark::State& state)
{
    PaintedView painted;
    painted.FillWindow();
    const DrawnCounts counted = CountPaint(painted.view);
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    std::vector<QStaticText> texts(counted.texts.begin(), counted.texts.end());
    for (QStaticText& text : texts)
        text.prepare(QTransform(), font);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setFont(font);
        for (int i = 0; i < counted.lines; ++i)
            p.drawLine(i % kWidthPx, 100 + i % 300, (i + 6) % kWidthPx, 110 + i % 300);
        for (int i = 0; i < counted.boxes; ++i)
            p.drawRect(i * 6 % kWidthPx, 80 + i % 350, 5, 5);
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            p.drawStaticText(i * 37 % (kWidthPx - 100), 20 + i * 13 % (kHeightPx - 40), texts[i]);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["lines"] = counted.lines;
    state.counters["boxes"] = counted.boxes;
    state.counters["texts"] = static_cast<double>(counted.texts.size());
}
BENCHMARK(BM_RawQPainterFloor)->Unit(benchmark::kMicrosecond);

// The floor's drawing of one frame, as BM_RawQPainterFloor draws it.
struct FloorScene {
    DrawnCounts counted;
    QFont font{QStringLiteral("Liberation Sans")};
    std::vector<QStaticText> texts;

    explicit FloorScene(CVeskView& view) : counted(CountPaint(view))
    {
        font.setPixelSize(12);
        for (const QString& text : counted.texts) {
            texts.emplace_back(text);
            texts.back().prepare(QTransform(), font);
        }
    }
};

// Kept out of line so that callgrind can collect exactly these calls.
__attribute__((noinline)) void MeasuredFrameOfView(CVeskView& view, QImage& canvas)
{
    CImageDC dc(&canvas);
    view.OnDraw(&dc);
}

__attribute__((noinline)) void MeasuredFrameOfFloor(const FloorScene& scene, QImage& canvas)
{
    QPainter p(&canvas);
    p.setFont(scene.font);
    for (int i = 0; i < scene.counted.lines; ++i)
        p.drawLine(i % kWidthPx, 100 + i % 300, (i + 6) % kWidthPx, 110 + i % 300);
    for (int i = 0; i < scene.counted.boxes; ++i)
        p.drawRect(i * 6 % kWidthPx, 80 + i % 350, 5, 5);
    for (int i = 0; i < static_cast<int>(scene.texts.size()); ++i)
        p.drawStaticText(i * 37 % (kWidthPx - 100), 20 + i * 13 % (kHeightPx - 40), scene.texts[i]);
}

// --callgrind-rolling=N / --callgrind-static=N / --callgrind-floor=N: ten
// frames to warm up, then N measured ones.
int RunForCallgrind(const char* arg)
{
    const std::string_view mode(arg + 12, std::strcspn(arg + 12, "="));
    const int n = std::atoi(std::strchr(arg, '=') + 1);
    PaintedView painted;
    painted.FillWindow();
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    const FloorScene scene(painted.view);
    for (int i = 0; i < 10; ++i) {
        painted.NextSecond();
        PaintInto(painted.view, canvas);
    }
    for (int i = 0; i < n; ++i) {
        if (mode == "rolling")
            painted.NextSecond();
        canvas.fill(Qt::white);
        if (mode == "floor")
            MeasuredFrameOfFloor(scene, canvas);
        else
            MeasuredFrameOfView(painted.view, canvas);
    }
    std::printf("%d %.*s frames after 10 to warm up\n", n, static_cast<int>(mode.size()), mode.data());
    return 0;
}

// Resident memory of this process in KiB, as the kernel counts it.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// --soak=N: a live run of N samples, the view painted after each as the
// window does once a second.
int RunSoak(const char* arg)
{
    const char* eq = std::strchr(arg, '=');
    const long samples = eq != nullptr ? std::atol(eq + 1) : 1000000;
    PaintedView painted;
    QImage canvas(kWidthPx, kHeightPx, QImage::Format_RGB32);
    long baseline = 0;
    long next = 1000;
    for (long i = 1; i <= samples; ++i) {
        painted.NextSecond();
        PaintInto(painted.view, canvas);
        if (i == next || i == samples) {
            const long rss = ResidentKiB();
            if (baseline == 0)
                baseline = rss;
            std::printf("%8ld samples  RSS %8.2f MB  growth since 10^3 %+6.2f MB\n", i, rss / 1024.0,
                        (rss - baseline) / 1024.0);
            std::fflush(stdout);
            next *= 10;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--callgrind-", 12) == 0)
            return RunForCallgrind(argv[i]);
        if (std::strncmp(argv[i], "--soak", 6) == 0)
            return RunSoak(argv[i]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
