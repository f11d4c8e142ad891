// The chart record, its defaults and value-to-pixel mapping; series entries
// and the value getters.
#include "chart/graph.h"
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace vesk;
using namespace vesk::test;

namespace {

// Construction only records the surface and the placement: the log stays empty. The chart keeps
// the surface's address, so the surface must outlive it.
TEST(ChartRecord, NewChartHasTheDefaults)
{
    CRecordingDC dc;
    const CGraph g(&dc, RECT{1, 2, 3, 4});
    EXPECT_EQ(g.m_pDC, &dc);
    EXPECT_EQ(g.m_rcArea, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(g.m_nSeries, 0);
    EXPECT_EQ(g.m_dXMin, 0.0);
    EXPECT_EQ(g.m_dXMax, 1.0);
    EXPECT_EQ(g.m_dYMin, 0.0);
    EXPECT_EQ(g.m_dYMax, 1.0);
    EXPECT_TRUE(g.m_strXTitle.empty());
    EXPECT_TRUE(g.m_strYTitle.empty());
    EXPECT_EQ(g.m_nXGapDiv, 40);
    EXPECT_EQ(g.m_nYGapDiv, 40);
    EXPECT_EQ(g.m_dScale, 1.0);
    EXPECT_EQ(g.m_bDrawn, 0);
    EXPECT_EQ(g.m_crFore, 0u);
    EXPECT_EQ(g.m_crBack, 0xFFFFFFu);
    EXPECT_EQ(g.m_crBrush, 0xFFFFFFu);
    EXPECT_TRUE(dc.log.empty());
}

// Every value is first moved off its default so that the checks can tell a reset from no change.
// Reset empties the chart by its count alone: the old entry and its data pointer stay in place,
// and Draw returns 0 because it finds no series.
TEST(ChartRecord, ResetKeepsSeriesEntriesAndFixedFlag)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{0, 0, 100, 100});
    const double v[2] = {1, 2};
    g.AddSeries(2, v, v, 10, GV_F64, GV_F64, 1, 1);
    g.SetTitles("Time [s]", "Amplitude");
    SetFixedRanges(g, 0, 7, 0, 1);
    g.m_nXGapDiv = 3;
    g.m_crBack = 5;
    g.m_bDrawn = 1;
    g.Reset();
    EXPECT_EQ(g.m_nSeries, 0);
    EXPECT_EQ(g.m_bDrawn, 0);
    EXPECT_EQ(g.m_dXMax, 1.0);
    EXPECT_EQ(g.m_nXGapDiv, 40);
    EXPECT_EQ(g.m_crBack, 0xFFFFFFu);
    EXPECT_TRUE(g.m_strXTitle.empty());
    // The flag survives Reset, but the next AddSeries clears it, so fixed ranges have to be set
    // again after the new series.
    EXPECT_EQ(g.m_bFixedRange, 1);
    EXPECT_EQ(g.m_series[0].pXData, v);
    EXPECT_EQ(g.Draw(), 0);
    EXPECT_TRUE(dc.log.empty());
}

TEST(ChartRecord, SetTitlesCopiesXThenY)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    std::string x = "Time [s]";
    g.SetTitles(x, "Amplitude");
    // Changing the caller's string afterwards shows that the chart holds its own copy of the
    // title.
    x = "changed";
    EXPECT_EQ(g.m_strXTitle, "Time [s]");
    EXPECT_EQ(g.m_strYTitle, "Amplitude");
}

// One value with its expected column and row, since both axes are checked with the same input.
struct PixelCase {
    const char* name;
    double value;
    int x;
    int y;
};

class ValueToPixel : public ::testing::TestWithParam<PixelCase> {};

// Minimum 0, scale 10, x origin 5 and y origin 100: truncation toward zero.
TEST_P(ValueToPixel, Truncates)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    // Stands in for the layout that Draw would compute, so the mapping is checked with plain
    // numbers.
    g.m_dXScale = 10;
    g.m_dYScale = 10;
    g.m_nXOrg = 5;
    g.m_nYOrg = 100;
    EXPECT_EQ(g.XToPixel(GetParam().value), GetParam().x);
    EXPECT_EQ(g.YToPixel(GetParam().value), GetParam().y);
}

// The column is 5 + 10 * value and the row 100 - 10 * value, cut after the sum: 0.39 gives 8.9 and
// 96.1, so 8 and 96, where cutting 3.9 first would give row 97. For -0.59 the column is -0.9,
// which becomes 0 and not -1. Huge values stop at the limit because converting a double outside
// the range of int is undefined. NaN goes to the negative limit on both axes, while infinity
// changes sign between them.
INSTANTIATE_TEST_SUITE_P(Mapping, ValueToPixel, ::testing::Values(
    PixelCase{"xRoundsDown", 0.39, 8, 96},
    PixelCase{"xTruncatesTowardZero", -0.59, 0, 105},
    PixelCase{"quarter", 0.25, 7, 97},
    PixelCase{"one", 1.0, 15, 90},
    PixelCase{"huge", 1e300, CGraph::kPixelLimit, -CGraph::kPixelLimit},
    PixelCase{"hugeNegative", -1e300, -CGraph::kPixelLimit, CGraph::kPixelLimit},
    PixelCase{"infinity", INFINITY, CGraph::kPixelLimit, -CGraph::kPixelLimit},
    PixelCase{"notANumber", NAN, -CGraph::kPixelLimit, -CGraph::kPixelLimit}),
    vesk::test::RowName());

// Raw bytes for each element type, so one table covers every type code.
struct Elements {
    // Room for eight elements of the widest type used here; Fill does not check the count.
    unsigned char bytes[64];
};

template <typename T>
Elements Fill(std::initializer_list<T> values)
{
    // Starts from zeroed bytes, so those behind the last value are defined. The values are then
    // packed one after another in the machine's own byte order, as in a caller's array.
    Elements e{};
    std::size_t i = 0;
    for (T v : values)
        std::memcpy(e.bytes + sizeof(T) * i++, &v, sizeof(T));
    return e;
}

// The expected values are doubles, which hold every element type in the table exactly.
struct GetterCase {
    const char* name;
    int code;
    Elements data;
    double expected[3];
};

class Getters : public ::testing::TestWithParam<GetterCase> {};

TEST_P(Getters, ReadElementsOfTheirType)
{
    const GetterCase& c = GetParam();
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    // Both axes get the same bytes, but y is read by index, so PointY must return the point number
    // whatever the bytes hold.
    g.AddSeries(3, c.data.bytes, c.data.bytes, 0, c.code, GV_INDEX, 1, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CGraph::PointX(g.m_series[0], i), c.expected[i]) << "point " << i;
        EXPECT_EQ(CGraph::PointY(g.m_series[0], i), i);
    }
}

// The first two bytes have the top bit set, so signed and unsigned reading differ: -128 and -1
// against 128 and 255.
const Elements kBytes = Fill<std::uint8_t>({0x80, 0xFF, 7});

// Signed and unsigned codes share one bit pattern, so 0xFFFFFFFF must read as -1 or as 4294967295.
// The float row expects double(-0.1f), as widening keeps the float's rounding. Codes outside the
// table, from 13 just past its end to -1, fall back to unsigned bytes instead of indexing out of
// bounds.
INSTANTIATE_TEST_SUITE_P(TypeCodes, Getters, ::testing::Values(
    GetterCase{"f32", GV_F32, Fill<float>({1.5f, -0.1f, 3e38f}), {1.5, double(-0.1f), double(3e38f)}},
    GetterCase{"f64", GV_F64, Fill<double>({0.1, -2.5, 1e300}), {0.1, -2.5, 1e300}},
    GetterCase{"f64Alt", GV_F64_ALT, Fill<double>({0.1, -2.5, 1e300}), {0.1, -2.5, 1e300}},
    GetterCase{"i8", GV_I8, kBytes, {-128, -1, 7}},
    GetterCase{"u8", GV_U8, kBytes, {128, 255, 7}},
    GetterCase{"i16", GV_I16, Fill<std::int16_t>({-32768, 32767, -1}), {-32768, 32767, -1}},
    GetterCase{"u16", GV_U16, Fill<std::uint16_t>({65535, 0, 1}), {65535, 0, 1}},
    GetterCase{"i32", GV_I32, Fill<std::uint32_t>({0xFFFFFFFF, 0x80000000, 5}), {-1, -2147483648.0, 5}},
    GetterCase{"u32", GV_U32, Fill<std::uint32_t>({0xFFFFFFFF, 0x80000000, 5}), {4294967295.0, 2147483648.0, 5}},
    GetterCase{"i32Alt", GV_I32_ALT, Fill<std::uint32_t>({0xFFFFFFFF, 0x80000000, 5}), {-1, -2147483648.0, 5}},
    GetterCase{"u32Alt", GV_U32_ALT, Fill<std::uint32_t>({0xFFFFFFFF, 0x80000000, 5}), {4294967295.0, 2147483648.0, 5}},
    GetterCase{"index", GV_INDEX, kBytes, {0, 1, 2}},
    GetterCase{"indexAlt", GV_INDEX_ALT, kBytes, {0, 1, 2}},
    GetterCase{"code13ReadsBytes", 13, kBytes, {128, 255, 7}},
    GetterCase{"code255ReadsBytes", 255, kBytes, {128, 255, 7}},
    GetterCase{"codeMinus1ReadsBytes", -1, kBytes, {128, 255, 7}}),
    vesk::test::RowName());

// The two transforms differ, so exchanging those of x and y would show in the results.
double Twice(double v) { return 2 * v; }
double Negate(double v) { return -v; }

struct StrideCase {
    const char* name;
    int xType;
    const void* xData;
    int xStride;
    int yStride;
    ValueTransform tx;
    ValueTransform ty;
    double x[3];
    double y[3];
};

// The tens digit is the column and the units digit the row, so a wrong stride or start shows in
// the value that is read.
const double kTable[9] = {0, 10, 20, 1, 11, 21, 2, 12, 22}; // three rows of three

class Strides : public ::testing::TestWithParam<StrideCase> {};

TEST_P(Strides, PointValues)
{
    const StrideCase& c = GetParam();
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    // y starts one element after the table's beginning, which makes it the second column or the
    // second of each pair.
    g.AddSeries(3, c.xData, kTable + 1, 0, c.xType, GV_F64, c.xStride, c.yStride, c.tx, c.ty);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CGraph::PointX(g.m_series[0], i), c.x[i]) << "point " << i;
        EXPECT_EQ(CGraph::PointY(g.m_series[0], i), c.y[i]) << "point " << i;
    }
}

// Strides count elements, not bytes. With stride 2, x takes elements 0, 2 and 4 (0, 20, 11) and y
// takes 1, 3 and 5 (10, 1, 21). An index getter returns the point number times the stride and
// never reads the array, so a null one is allowed. Transforms apply to the value after it is read.
INSTANTIATE_TEST_SUITE_P(Series, Strides, ::testing::Values(
    StrideCase{"columnsOfATable", GV_F64, kTable, 3, 3, nullptr, nullptr, {0, 1, 2}, {10, 11, 12}},
    StrideCase{"interleavedPairs", GV_F64, kTable, 2, 2, nullptr, nullptr, {0, 20, 11}, {10, 1, 21}},
    StrideCase{"strideZeroRepeats", GV_F64, kTable, 0, 1, nullptr, nullptr, {0, 0, 0}, {10, 20, 1}},
    StrideCase{"indexStride3NullArray", GV_INDEX, nullptr, 3, 1, nullptr, nullptr, {0, 3, 6}, {10, 20, 1}},
    StrideCase{"transforms", GV_F64, kTable, 3, 3, Twice, Negate, {0, 2, 4}, {-10, -11, -12}},
    StrideCase{"identityGiven", GV_F64, kTable, 3, 3, IdentityTransform, IdentityTransform, {0, 1, 2}, {10, 11, 12}}),
    vesk::test::RowName());

// A null transform is replaced when the series is added, so reading a point can call the stored
// pointer without a test.
TEST(Series, NullTransformIsIdentity)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    g.AddSeries(1, kTable, kTable, 0, GV_F64, GV_F64, 1, 1, nullptr, Twice);
    EXPECT_EQ(g.m_series[0].pfnTransformX, &IdentityTransform);
    EXPECT_EQ(g.m_series[0].pfnTransformY, &Twice);
}

// Negative counts, styles and strides and a null array are stored as given, without a check. The
// type codes are resolved to getters at once. Both flags start at 1 to show that a new series
// returns the chart to automatic ranging and marks it as not drawn.
TEST(Series, AddSeriesStoresItsArgumentsAndClearsFlags)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    g.m_bFixedRange = 1;
    g.m_bDrawn = 1;
    g.AddSeries(-4, nullptr, kTable, -3, GV_I16, GV_U16, 7, -2);
    EXPECT_EQ(g.m_nSeries, 1);
    EXPECT_EQ(g.m_bFixedRange, 0);
    EXPECT_EQ(g.m_bDrawn, 0);
    const GraphSeries& s = g.m_series[0];
    EXPECT_EQ(s.nPoints, -4);
    EXPECT_EQ(s.pXData, nullptr);
    EXPECT_EQ(s.pYData, kTable);
    EXPECT_EQ(s.nStyle, -3);
    EXPECT_EQ(s.pfnGetX, &GetI16);
    EXPECT_EQ(s.pfnGetY, &GetU16);
    EXPECT_EQ(s.nXStride, 7);
    EXPECT_EQ(s.nYStride, -2);
}

// Ten entries are the capacity. A refused series must leave no trace, so the flags stay 1 and the
// last entry keeps its bytes; the distinct point counts would reveal any overwritten entry.
TEST(Series, EleventhIsIgnored)
{
    CRecordingDC dc;
    CGraph g(&dc, RECT{});
    for (int i = 0; i < 10; ++i)
        g.AddSeries(i + 1, kTable, kTable, i, GV_F64, GV_F64, 1, 1);
    g.m_bFixedRange = 1;
    g.m_bDrawn = 1;
    const GraphSeries before = g.m_series[9];
    g.AddSeries(99, nullptr, nullptr, 99, GV_I8, GV_I8, 5, 5);
    EXPECT_EQ(g.m_nSeries, 10);
    EXPECT_EQ(g.m_bFixedRange, 1);
    EXPECT_EQ(g.m_bDrawn, 1);
    EXPECT_EQ(std::memcmp(&before, &g.m_series[9], sizeof before), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g.m_series[i].nPoints, i + 1);
}

TEST(Series, GetterTableIsFixedAndShared)
{
    CRecordingDC dc;
    const CGraph a(&dc, RECT{});
    const CGraph b(&dc, RECT{});
    // The order is that of the type codes, which serve as indexes into this table. The alternative
    // codes repeat the getter of their main code, so moving an entry would change how existing
    // codes read their data.
    const ValueGetter expected[GV_COUNT] = {GetF32, GetF64, GetF64, GetI8, GetU8, GetI16, GetU16,
                                            GetI32, GetU32, GetI32, GetU32, GetIndex, GetIndex};
    for (int i = 0; i < GV_COUNT; ++i) {
        EXPECT_EQ(a.m_pfnGetValue[i], expected[i]) << i;
        EXPECT_EQ(b.m_pfnGetValue[i], expected[i]) << i;
    }
}

} // namespace
