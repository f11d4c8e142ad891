// The min/max pyramid: its blocks hold what scanning their samples finds,
// grown a few samples at a time or built at once; and a chart drawn through
// it takes the very pixels of every sample, for random logs with gaps, runs
// of values that are not finite, spikes, repeated times and tied values,
// over spans that cut blocks of every level and over a log that grows
// between frames, while reading only the samples at the columns' edges.
#include "chart/graph.h"
#include "chart/image_dc.h"
#include "chart/min_max_pyramid.h"
#include "chart/whole_run_chart.h"
#include "tests/support/row_name.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Log {
    std::vector<double> t, v;
    std::uint64_t generation = 1;
    MinMaxPyramid pyramid;

    void Index(std::size_t count) { pyramid.Update(t.data(), v.data(), count, generation); }
    RunSamples Samples(std::size_t count, bool blocks = true) const
    {
        RunSamples s{t.data(), v.data(), count, generation, 0};
        s.pyramid = blocks ? &pyramid : nullptr;
        return s;
    }
};

// About a sample a second: a random walk in quarter steps (so that lows and
// highs tie), spikes, runs of NaN up to a block long, infinities,
// repeated times and outages from ten seconds to hours, after which the
// values jump.
Log RandomLog(unsigned seed, std::size_t n)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Log log;
    double t = 0.5, level = 100;
    int notFinite = 0;
    for (std::size_t i = 0; i < n; ++i) {
        level += u(random) - 0.5;
        double v = std::round(level * 4) / 4;
        const double r = u(random);
        if (r < 0.0005)
            notFinite = 1 + static_cast<int>(u(random) * 320);
        else if (r < 0.001)
            v = r < 0.00075 ? INFINITY : -INFINITY;
        else if (r < 0.004)
            v += r < 0.0025 ? 60 : -60;
        if (notFinite > 0) {
            v = kNaN;
            --notFinite;
        }
        if (u(random) < 0.0004) {
            t += 10 + u(random) * 5000;
            level += u(random) < 0.5 ? 40 : -40; // what comes after an outage
        }
        log.t.push_back(t);
        log.v.push_back(v);
        t += u(random) < 0.01 ? 0 : 1 + 0.02 * u(random);
    }
    return log;
}

QImage Draw(const RunSamples& samples, int width, const std::optional<TimeSpan>& span, WholeRunCache* cache)
{
    QImage image(width, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    CImageDC dc(&image);
    (void)DrawWholeRun(&dc, WholeRunArea(width, 300), samples, span, cache);
    return image;
}

TEST(MinMaxPyramid, BlocksHoldWhatTheirSamplesShowWhetherGrownOrBuiltAtOnce)
{
    Log log = RandomLog(5, 70000);
    MinMaxPyramid grown;
    std::mt19937 random(9);
    for (std::size_t count = 0; count < log.t.size(); count = std::min(log.t.size(), count + random() % 900))
        grown.Update(log.t.data(), log.v.data(), count, 1);
    grown.Update(log.t.data(), log.v.data(), log.t.size(), 1);
    log.Index(log.t.size());
    ASSERT_EQ(grown.Levels(), 9u); // 70,000 samples: whole blocks of 256 up to 65,536
    for (std::size_t level = 0; level < grown.Levels(); ++level) {
        const std::size_t size = MinMaxPyramid::BlockSize(level);
        ASSERT_EQ(grown.Level(level).size(), log.t.size() / size);
        for (std::size_t j = 0; j < grown.Level(level).size(); ++j) {
            SCOPED_TRACE("level " + std::to_string(level) + " block " + std::to_string(j));
            const MinMaxPyramid::Block& block = grown.Level(level)[j];
            const MinMaxPyramid::Block& built = log.pyramid.Level(level)[j];
            EXPECT_EQ(block.low, built.low);
            EXPECT_EQ(block.high, built.high);
            EXPECT_EQ(block.longestStep, built.longestStep);
            std::uint32_t low = MinMaxPyramid::kNone, high = MinMaxPyramid::kNone;
            double longest = 0;
            bool finite = true;
            for (std::uint32_t k = 0; k < size; ++k) {
                const std::size_t i = j * size + k;
                if (k > 0)
                    longest = std::max(longest, log.t[i] - log.t[i - 1]);
                finite = finite && std::isfinite(log.v[i]);
                if (std::isfinite(log.v[i]) && (low == MinMaxPyramid::kNone || log.v[i] < log.v[j * size + low]))
                    low = k;
                if (std::isfinite(log.v[i]) && (high == MinMaxPyramid::kNone || log.v[i] > log.v[j * size + high]))
                    high = k;
            }
            EXPECT_EQ(block.low, low);
            EXPECT_EQ(block.high, high);
            if (finite) {
                EXPECT_GE(static_cast<double>(block.longestStep), longest);
                EXPECT_LE(static_cast<double>(block.longestStep), longest * (1 + 1e-6));
            } else {
                EXPECT_EQ(block.longestStep, INFINITY);
            }
        }
    }
}

TEST(MinMaxPyramid, ValueRangeOfAnySpanIsTheScannedOne)
{
    Log log = RandomLog(6, 40000);
    log.Index(log.t.size());
    std::mt19937 random(10);
    for (int k = 0; k < 300; ++k) {
        std::size_t first = random() % log.t.size(), end = random() % (log.t.size() + 1);
        if (k % 3 == 0) // from a block's start
            first -= first % MinMaxPyramid::BlockSize(random() % 6);
        if (first > end)
            std::swap(first, end);
        bool have = false, scannedHave = false;
        double low = 0, high = 0, scannedLow = 0, scannedHigh = 0;
        log.pyramid.TakeValues(log.v.data(), first, end, have, low, high);
        for (std::size_t i = first; i < end; ++i)
            TakeIntoRange(log.v[i], scannedHave, scannedLow, scannedHigh);
        ASSERT_EQ(have, scannedHave) << first << ".." << end;
        if (have) {
            EXPECT_EQ(low, scannedLow) << first << ".." << end;
            EXPECT_EQ(high, scannedHigh) << first << ".." << end;
        }
    }
}

struct SpanCase {
    const char* name;
    unsigned seed;
    std::size_t level;    // spans centred on a block boundary of this level
    double blocksPerView; // as long as this many of its blocks
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class PyramidChart : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PyramidChart, DrawsThePixelsOfEverySample)
{
    const SpanCase& c = GetParam();
    Log log = RandomLog(c.seed, 150000);
    log.Index(log.t.size());
    const std::size_t size = MinMaxPyramid::BlockSize(c.level);
    const std::size_t boundary = (log.t.size() / 2 / size) * size;
    const double half = c.blocksPerView * static_cast<double>(size) / 2;
    const std::size_t from = boundary - std::min<std::size_t>(boundary, static_cast<std::size_t>(half));
    const std::size_t to = std::min(log.t.size() - 1, boundary + static_cast<std::size_t>(half) + 1);
    for (const int width : {320, 1600}) {
        for (const auto& span : {std::optional<TimeSpan>(), std::optional<TimeSpan>({log.t[from], log.t[to]})}) {
            SCOPED_TRACE(std::to_string(width) + (span ? " px, zoomed" : " px, whole run"));
            WholeRunCache cache;
            EXPECT_TRUE(Draw(log.Samples(log.t.size()), width, span, &cache) ==
                        Draw(log.Samples(log.t.size(), false), width, span, nullptr));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, PyramidChart, ::testing::Values(
    SpanCase{"FewSamplesPerColumn", 1, 0, 10},
    SpanCase{"ABlockOrLessToAColumn", 2, 0, 300},
    SpanCase{"ColumnsCutBlocksOf1024", 3, 2, 40},
    SpanCase{"ColumnsCutBlocksOf16384", 4, 6, 4},
    SpanCase{"ColumnsCutBlocksOf65536", 5, 8, 1.5},
    SpanCase{"NearlyTheWholeRun", 6, 9, 1.1}),
    test::RowName());

// The window's pyramid and columns grow with the log, and each frame is the
// picture of every sample; a log read afresh builds its pyramid anew.
TEST(PyramidChart, FollowsAGrowingLogAsAFreshChartDrawsIt)
{
    Log log = RandomLog(8, 60000);
    WholeRunCache kept, zoomed;
    std::mt19937 random(12);
    const TimeSpan span{log.t[20000], log.t[50000]};
    for (std::size_t count = 1; count < log.t.size(); count += 1 + random() % (count / 3 + 1)) {
        SCOPED_TRACE(count);
        log.Index(count);
        ASSERT_TRUE(Draw(log.Samples(count), 700, std::nullopt, &kept) ==
                    Draw(log.Samples(count, false), 700, std::nullopt, nullptr));
        if (count > 50000) {
            ASSERT_TRUE(Draw(log.Samples(count), 700, span, &zoomed) ==
                        Draw(log.Samples(count, false), 700, span, nullptr));
        }
    }
    Log next = RandomLog(9, 5000);
    next.generation = 2;
    log.t = next.t;
    log.v = next.v;
    log.generation = 2;
    log.Index(log.t.size());
    EXPECT_TRUE(Draw(log.Samples(log.t.size()), 700, std::nullopt, &kept) ==
                Draw(log.Samples(log.t.size(), false), 700, std::nullopt, nullptr));
}

// Without a finite value to break them, whole blocks are taken: a zoom
// reads the samples at the edges of its columns, not the span.
TEST(PyramidChart, ReadsOnlyTheSamplesAtColumnEdges)
{
    Log log;
    for (std::size_t i = 0; i < (1u << 22); ++i) {
        log.t.push_back(static_cast<double>(i));
        log.v.push_back(std::sin(static_cast<double>(i) / 3000));
    }
    log.Index(log.t.size());
    WholeRunCache cache;
    (void)Draw(log.Samples(log.t.size()), 1600, TimeSpan{1e5, 3.1e6}, &cache);
    // 3,000,000 samples in some 1,500 columns; a column's edges cut one
    // block of 256 at the most.
    EXPECT_GT(cache.columns.Work(), 3000000u);
    EXPECT_LT(cache.columns.SamplesRead(), 1600u * 256);
}

// An outage inside a column breaks the line there: a block that holds one
// is not taken whole, or the jump after it would be drawn as a line. Every
// 5000 samples, one a second, 150 s without any and a jump of 100.
TEST(PyramidChart, BreaksTheLineAtAnOutageInsideAColumn)
{
    Log log;
    double t = 0;
    for (int i = 0; i < 200000; ++i) {
        if (i % 5000 == 0)
            t += 150;
        log.t.push_back(t);
        log.v.push_back((i / 5000) % 2 ? 100.0 + (i % 7) : 0.0 + (i % 5));
        t += 1;
    }
    log.Index(log.t.size());
    for (const int width : {320, 1600}) {
        WholeRunCache cache;
        EXPECT_TRUE(Draw(log.Samples(log.t.size()), width, std::nullopt, &cache) ==
                    Draw(log.Samples(log.t.size(), false), width, std::nullopt, nullptr))
            << width << " px";
    }
}

} // namespace
} // namespace vesk
