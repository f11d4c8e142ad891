// Whole-view paint with a full window of 100 samples at 640 x 480, as each
// sample of a long run repaints it.
#include "tests/support/fakes.h"
#include "chart/image_dc.h"
#include "measurement/sample_history.h"
#include "app/vesk_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace vesk;
using namespace vesk::test;

namespace {

void BM_ViewPaint(benchmark::State& state)
{
    ScriptedLine line;
    auto& [run, history, clock, device, ports, link] = line;
    CVeskView view(run, *history, link, clock);
    view.setTimer = [] { return true; };
    view.resize(640, 480);
    QImage canvas(640, 480, QImage::Format_RGB32);
    int next = 0;
    for (auto _ : state) {
        // A new sample per frame, so the window shifts as in a live run.
        run.elapsedTime = next * 1.0;
        run.reading[0] = 1500 + 20 * std::sin(next * 0.1);
        AppendSample(run, *history);
        ++next;
        canvas.fill(Qt::white);
        CImageDC dc(&canvas);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_ViewPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
