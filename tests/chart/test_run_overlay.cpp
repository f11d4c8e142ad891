// A run's limits and events on its whole-run chart: the dashed lines sit on
// the rows of the limits' values, the shading on the columns of the spans'
// times, both under the samples, and a limit the values never reach still
// shows.
#include "chart/image_dc.h"
#include "chart/whole_run_chart.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vesk {
namespace {

QRgb Rgb(unsigned colourref)
{
    return qRgb(colourref & 0xFF, (colourref >> 8) & 0xFF, (colourref >> 16) & 0xFF);
}

struct Drawn {
    QImage image{800, 420, QImage::Format_RGB32};
    WholeRunLayout layout;
    int Column(double t) const { return static_cast<int>((t - layout.xMin) * layout.xScale + layout.xOrg); }
    int Row(double v) const { return static_cast<int>(layout.yOrg - (v - layout.yMin) * layout.yScale); }
    int CountInRow(int y, QRgb colour) const
    {
        int n = 0;
        for (int x = layout.frame.left; x <= layout.frame.right; ++x)
            n += image.pixel(x, y) == colour;
        return n;
    }
};

// 1000 to 2000 Ohm over 0 to 100 s, rising evenly.
Drawn DrawRun(const RunOverlay& overlay)
{
    static std::vector<double> t, v;
    t.clear();
    v.clear();
    for (int i = 0; i <= 100; ++i) {
        t.push_back(i);
        v.push_back(1000 + 10 * i);
    }
    Drawn drawn;
    drawn.image.fill(Qt::white);
    CImageDC dc(&drawn.image);
    RunSamples samples{t.data(), v.data(), t.size(), 1, 1, &overlay};
    drawn.layout = DrawWholeRun(&dc, WholeRunArea(800, 420), samples, std::nullopt, nullptr);
    return drawn;
}

TEST(RunOverlayPicture, LinesAndShadingSitWhereTheValuesSay)
{
    RunOverlay overlay;
    overlay.low = 1200;
    overlay.high = 1800;
    overlay.spans = {{81, 100, false}, {30, 40, true}}; // above 1800 from 81 s; silent 30..40 s
    const Drawn d = DrawRun(overlay);
    ASSERT_TRUE(d.layout.drawn);
    const QRgb line = Rgb(kLimitLineColour), out = Rgb(kOutOfLimitsShade), silent = Rgb(kSilentShade);
    const int width = d.layout.frame.right - d.layout.frame.left;

    for (double limit : {1200.0, 1800.0}) {
        const int row = d.Row(limit);
        EXPECT_GT(d.CountInRow(row, line), width / 2) << "dashed, 6 on and 4 off, at " << limit;
        EXPECT_EQ(d.CountInRow(row - 2, line), 0) << "and on no other row";
        EXPECT_EQ(d.CountInRow(row + 2, line), 0);
    }
    // A row between the limits, clear of the samples in both spans.
    const int row = d.Row(1100);
    EXPECT_EQ(d.image.pixel(d.Column(90), row), out);
    EXPECT_EQ(d.image.pixel(d.Column(35), row), silent);
    for (double t : {20.0, 50.0, 78.0})
        EXPECT_EQ(d.image.pixel(d.Column(t), row), qRgb(255, 255, 255)) << "unshaded at " << t << " s";
    EXPECT_EQ(d.image.pixel(d.Column(81) - 2, row), qRgb(255, 255, 255)) << "the shading starts at its time";
    EXPECT_EQ(d.image.pixel(d.Column(81) + 1, row), out);
    EXPECT_NE(d.image.pixel(d.Column(90), d.Row(1900)), out) << "the samples are drawn over it";
}

TEST(RunOverlayPicture, ALimitBeyondTheValuesWidensTheRange)
{
    RunOverlay overlay;
    overlay.high = 3000;
    const Drawn d = DrawRun(overlay);
    const int row = d.Row(3000);
    EXPECT_GT(row, d.layout.frame.top);
    EXPECT_GT(d.CountInRow(row, Rgb(kLimitLineColour)), 0);
    EXPECT_TRUE(DrawRun(RunOverlay{}).layout.yMin <= 1000 && DrawRun(RunOverlay{}).layout.yScale > d.layout.yScale)
        << "without limits the values fill the height";
}

} // namespace
} // namespace vesk
