// Cost of one chart paint in the view's case, beside a floor: the same
// primitives drawn with plain QPainter calls and no layout at all.
//
// The view's case: 100 samples, one more each frame with the oldest dropped,
// style 10, titles "Time [s]" and "Amplitude", a 640 x 415 chart into a
// QImage. The floor replays what the chart drew for the same frame (captured
// beforehand): background fill, frame outline, tick marks, labels, titles,
// the 99 segments as one polyline and the 100 squares, with QPainter's own
// text drawing and batched lines and rectangles: the cheapest plain QPainter
// calls that give the same picture.
//
// Besides Google Benchmark's flags: --callgrind-draw=N and
// --callgrind-floor=N draw N frames after a warm-up and exit, for
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' bench_chart_draw --callgrind-draw=200
// whose instruction count divided by N is the cost per frame.
#include "chart/font_face.h"
#include "chart/graph.h"
#include "chart/image_dc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vesk;

namespace {

constexpr int kPoints = 100;
constexpr int kFrames = 512; // frames in one cycle of the data
constexpr int kWidth = 640;
constexpr int kHeight = 415;

// A live run: one sample a second, stamped with the process clock (a few
// milliseconds late each time), a resistance near 1.5 kOhm that drifts and
// carries a little noise.
struct LiveRun {
    std::vector<double> time;
    std::vector<double> value;

    LiveRun()
    {
        unsigned seed = 12345;
        for (int i = 0; i < kFrames + kPoints; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double noise = ((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
            time.push_back(i + 1 + ((seed >> 8) & 0xF) / 1000.0);
            value.push_back(std::round((1500.0 + 20.0 * std::sin(i / 37.0) + 2.0 * noise) * 1000.0) / 1000.0);
        }
    }
};

const LiveRun& Run()
{
    static const LiveRun run;
    return run;
}

int DrawChart(CDC& dc, int frame)
{
    const int first = frame % kFrames;
    CGraph graph(&dc, RECT{0, 0, kWidth, kHeight});
    graph.AddSeries(kPoints, Run().time.data() + first, Run().value.data() + first, GS_LINES + GM_SQUARE, GV_F64,
                    GV_F64, 1, 1);
    graph.SetTitles("Time [s]", "Amplitude");
    return graph.Draw();
}

void DrawChartFrame(QImage& image, int frame)
{
    CImageDC dc(&image);
    benchmark::DoNotOptimize(DrawChart(dc, frame));
}

// What one frame of the floor draws, in QPainter's terms.
struct FloorText {
    QPointF cell;     // top-left of the text cell
    qreal baseline;   // below the top of the cell
    QString text;
    QFont font;
    int escapement;
};

struct FloorFrame {
    QRect fill;
    QRect frame;
    std::vector<QLine> ticks;
    std::vector<FloorText> texts;
    std::vector<QPoint> polyline;
    std::vector<QRect> squares;
};

// A surface that keeps what the chart draws instead of drawing it.
class CaptureDC : public CDC {
public:
    explicit CaptureDC(FloorFrame& out) : m_out(out) {}

protected:
    void OnLineTo(POINT from, POINT to) override
    {
        if (m_bPlotting) {
            if (m_out.polyline.empty())
                m_out.polyline.push_back(QPoint(from.x, from.y));
            if (QPoint(to.x, to.y) != m_out.polyline.back())
                m_out.polyline.push_back(QPoint(to.x, to.y));
        } else {
            m_out.ticks.push_back(QLine(from.x, from.y, to.x, to.y));
        }
    }
    void OnRectangle(const RECT& rc) override
    {
        const QRect r(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1);
        if (m_out.frame.isNull())
            m_out.frame = r;
        else
            m_out.squares.push_back(r);
    }
    void OnEllipse(const RECT&) override {}
    void OnSetPixel(int, int, COLORREF) override {}
    void OnPaintRgn(const RECT& rc) override
    {
        m_out.fill = QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    }
    void OnTextOut(int x, int y, std::string_view text) override
    {
        const FontFace& face = FontFace::For(GetCurrentFont()->GetLogFont());
        const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        const int ascent = QFontMetrics(face.Font()).ascent();
        m_out.texts.push_back(
            FloorText{QPointF(x, y), qreal(face.TopOffset() + ascent), s, face.Font(), face.Escapement()});
        // The rotated title is the last thing the axes draw.
        if (face.Escapement() != 0)
            m_bPlotting = true;
    }
    SIZE OnGetTextExtent(std::string_view text) override
    {
        const FontFace& face = FontFace::For(GetCurrentFont()->GetLogFont());
        return SIZE{face.Shape(text).width, face.CellHeight()};
    }

private:
    FloorFrame& m_out;
    bool m_bPlotting = false;
};

const std::vector<FloorFrame>& FloorFrames()
{
    static const std::vector<FloorFrame> frames = [] {
        std::vector<FloorFrame> all(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            CaptureDC dc(all[f]);
            DrawChart(dc, f);
        }
        return all;
    }();
    return frames;
}

void DrawFloorFrame(QImage& image, const FloorFrame& f)
{
    QPainter p(&image);
    p.fillRect(f.fill, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // The fill has already made the inside white: the floor outlines only.
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.frame);
    p.drawLines(f.ticks.data(), static_cast<int>(f.ticks.size()));
    for (const FloorText& t : f.texts) {
        p.setFont(t.font);
        if (t.escapement == 0) {
            p.drawText(QPointF(t.cell.x(), t.cell.y() + t.baseline), t.text);
        } else {
            p.save();
            p.translate(t.cell);
            p.rotate(-t.escapement / 10.0);
            p.drawText(QPointF(0, t.baseline), t.text);
            p.restore();
        }
    }
    p.drawPolyline(f.polyline.data(), static_cast<int>(f.polyline.size()));
    p.setBrush(Qt::white);
    p.drawRects(f.squares.data(), static_cast<int>(f.squares.size()));
}

QImage MakeImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_ChartDraw(benchmark::State& state)
{
    QImage image = MakeImage();
    int frame = 0;
    for (int i = 0; i < kFrames; ++i) // fonts and shaped labels as after a few paints
        DrawChartFrame(image, i);
    for (auto _ : state)
        DrawChartFrame(image, frame++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartDraw)->Unit(benchmark::kMicrosecond);

void BM_QPainterFloor(benchmark::State& state)
{
    const auto& frames = FloorFrames();
    QImage image = MakeImage();
    for (const FloorFrame& f : frames)
        DrawFloorFrame(image, f);
    int frame = 0;
    for (auto _ : state)
        DrawFloorFrame(image, frames[frame++ % kFrames]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterFloor)->Unit(benchmark::kMicrosecond);

// Kept out of line so that callgrind can collect exactly these calls.
__attribute__((noinline)) void MeasuredFramesDraw(QImage& image, int n)
{
    for (int i = 0; i < n; ++i)
        DrawChartFrame(image, i);
}

__attribute__((noinline)) void MeasuredFramesFloor(QImage& image, int n)
{
    const auto& frames = FloorFrames();
    for (int i = 0; i < n; ++i)
        DrawFloorFrame(image, frames[i % kFrames]);
}

// --callgrind-draw=N / --callgrind-floor=N: warm up on one cycle, then N frames.
int RunForCallgrind(const char* arg)
{
    const bool draw = std::strncmp(arg, "--callgrind-draw=", 17) == 0;
    const int n = std::atoi(std::strchr(arg, '=') + 1);
    QImage image = MakeImage();
    if (draw) {
        for (int i = 0; i < kFrames; ++i)
            DrawChartFrame(image, i);
        MeasuredFramesDraw(image, n);
    } else {
        for (const FloorFrame& f : FloorFrames())
            DrawFloorFrame(image, f);
        MeasuredFramesFloor(image, n);
    }
    std::printf("%d frames drawn\n", n);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> qtArgs{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
    int qtArgc = static_cast<int>(qtArgs.size());
    QGuiApplication app(qtArgc, qtArgs.data());
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--callgrind-", 12) == 0)
            return RunForCallgrind(argv[i]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
