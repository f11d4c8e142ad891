// The whole-run chart: columns cut down to first, low, high and last draw
// the very pixels that every sample draws, for logs of many shapes and
// sizes at several widths, and a chart that follows a growing log draws
// what a chart drawn afresh draws.
#include "chart/image_dc.h"
#include "chart/whole_run_chart.h"
#include "tests/support/row_name.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct Log {
    std::vector<double> t, v;
    std::uint64_t generation = 1;
    RunSamples Samples(std::size_t count) const { return RunSamples{t.data(), v.data(), count, generation, 0}; }
    RunSamples Samples() const { return Samples(t.size()); }
};

enum class Shape { Smooth, Noisy, Spikes, NotFinite, Gaps };

Log Make(Shape shape, int n)
{
    Log log;
    std::mt19937 random(static_cast<unsigned>(n));
    std::normal_distribution<double> noise(0, 1);
    double t = 0.32;
    for (int i = 0; i < n; ++i) {
        double v = 1500 + 40 * std::sin(i / (n / 6.0 + 1));
        switch (shape) {
        case Shape::Smooth: break;
        case Shape::Noisy: v += 5 * noise(random); break;
        case Shape::Spikes: v += i % 97 == 13 ? 300 * (i % 2 ? 1 : -1) : 0.2 * noise(random); break;
        case Shape::NotFinite: {
            const int k = i % 61;
            if (k == 7 || k == 8)
                v = std::numeric_limits<double>::quiet_NaN();
            else if (k == 20)
                v = i % 2 ? INFINITY : -INFINITY;
            else if (k == 40)
                v = 9.91e37; // the instrument's overrange
            break;
        }
        case Shape::Gaps:
            if (i % 211 == 100)
                t += 30 + i % 7 * 100; // a disconnection
            v += noise(random);
            break;
        }
        log.t.push_back(t);
        log.v.push_back(v);
        t += 1.0 + 0.01 * (i % 3);
    }
    return log;
}

QImage Draw(const RunSamples& samples, int width, const std::optional<TimeSpan>& span, WholeRunCache* cache,
            WholeRunLayout* layout = nullptr)
{
    QImage image(width, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    CImageDC dc(&image);
    const WholeRunLayout drawn = DrawWholeRun(&dc, WholeRunArea(width, 420), samples, span, cache);
    if (layout != nullptr)
        *layout = drawn;
    return image;
}

struct IdentityCase {
    const char* name;
    Shape shape;
    int samples;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class ReducedChart : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(ReducedChart, DrawsThePixelsOfEverySample)
{
    const IdentityCase& c = GetParam();
    const Log log = Make(c.shape, c.samples);
    const TimeSpan zoom{log.t[log.t.size() / 3], log.t[log.t.size() / 2]};
    for (const int width : {320, 641, 1600}) {
        for (const auto& span : {std::optional<TimeSpan>(), std::optional<TimeSpan>(zoom)}) {
            SCOPED_TRACE(std::to_string(width) + (span ? " px, zoomed" : " px, whole run"));
            WholeRunCache cache;
            WholeRunLayout layout;
            const QImage reduced = Draw(log.Samples(), width, span, &cache, &layout);
            ASSERT_TRUE(layout.drawn);
            EXPECT_TRUE(reduced == Draw(log.Samples(), width, span, nullptr));
            // At most four points per column, and a break each for a gap or
            // a value that is not finite.
            std::size_t breaks = 0;
            for (std::size_t i = layout.first; i < layout.end; ++i)
                breaks += !std::isfinite(log.v[i]) || (i > layout.first && log.t[i] - log.t[i - 1] > 2);
            EXPECT_LE(cache.columns.X().size(), 4 * static_cast<std::size_t>(width) + 5 * breaks);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, ReducedChart, ::testing::Values(
    IdentityCase{"Ten", Shape::Noisy, 10},
    IdentityCase{"SmoothThousand", Shape::Smooth, 1000},
    IdentityCase{"NoisyThousand", Shape::Noisy, 1000},
    IdentityCase{"SpikesThousand", Shape::Spikes, 1000},
    IdentityCase{"NotFiniteThousand", Shape::NotFinite, 1000},
    IdentityCase{"GapsThousand", Shape::Gaps, 1000},
    IdentityCase{"Smooth100k", Shape::Smooth, 100000},
    IdentityCase{"Noisy100k", Shape::Noisy, 100000},
    IdentityCase{"Spikes100k", Shape::Spikes, 100000},
    IdentityCase{"NotFinite100k", Shape::NotFinite, 100000},
    IdentityCase{"Gaps100k", Shape::Gaps, 100000}),
    test::RowName());

// A window keeps its columns from frame to frame and adds only new samples.
TEST(FollowedChart, DrawsWhatAFreshChartDrawsAtEveryStep)
{
    Log log = Make(Shape::Spikes, 30000);
    WholeRunCache kept;
    std::mt19937 random(3);
    std::size_t count = 1;
    while (count < log.t.size()) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Draw(log.Samples(count), 700, std::nullopt, &kept) ==
                    Draw(log.Samples(count), 700, std::nullopt, nullptr));
        count = std::min(log.t.size(), count + 1 + random() % (count / 2 + 1));
    }
    // The log read afresh (a new Start): nothing of the old columns stays.
    Log next = Make(Shape::Gaps, 500);
    next.generation = 2;
    EXPECT_TRUE(Draw(next.Samples(), 700, std::nullopt, &kept) == Draw(next.Samples(), 700, std::nullopt, nullptr));
}

// The scale stays while the run grows within its room: only new samples
// are reduced, not the whole run again at every frame.
TEST(FollowedChart, ReducesOnlyTheNewSamplesWhileTheScaleStays)
{
    // 20,000 samples span 20,200 s; the chart has room up to 21,000 s.
    const Log log = Make(Shape::Noisy, 21000);
    WholeRunCache kept;
    (void)Draw(log.Samples(20000), 700, std::nullopt, &kept);
    ASSERT_EQ(kept.columns.Work(), 20000u);
    std::size_t count = 20000;
    while (count + 7 <= 20700) {
        count += 7;
        (void)Draw(log.Samples(count), 700, std::nullopt, &kept);
    }
    EXPECT_EQ(kept.columns.Work(), count);
    // Past its room the run is reduced once more at a new scale.
    (void)Draw(log.Samples(21000), 700, std::nullopt, &kept);
    EXPECT_EQ(kept.columns.Work(), count + 21000u);
}

TEST(GapAfterTest, OneAndAHalfIntervalsRecordedOrUsual)
{
    const Log log = Make(Shape::Smooth, 40);
    RunSamples samples = log.Samples();
    EXPECT_NEAR(GapAfter(samples), 1.5 * 1.01, 0.02);
    samples.interval = 10;
    EXPECT_EQ(GapAfter(samples), 15);
    EXPECT_EQ(GapAfter(log.Samples(1)), 0); // one sample: no step to measure
}

} // namespace
} // namespace vesk
