// CGraph::CalcTicks over any range: NaN, infinities, denormals, reversed,
// empty and huge ranges, any number of intervals.
//
// Input (missing bytes read as zero):
//   byte 0        axis: even 'x' (labels measured by height), odd 'y' (by width)
//   byte 1        minimum number of intervals, as a signed byte (DrawAxes asks for 3)
//   bytes 2-9     lower end, a little-endian IEEE double
//   bytes 10-17   upper end, likewise
//
// Labels are measured on a surface of fixed measures (6 pixels a character,
// as tall as the font) that draws nothing, so no Qt application is needed.
#include "chart/graph.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace vesk;

namespace {

constexpr int kCharWidth = 6;
// Labels CalcTicks measures at most: its loops give up after 64 steps.
constexpr int kMaxLabels = 66;

// A broken invariant: name it and abort, so that libFuzzer keeps the input.
void Check(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
    std::abort();
}

class MeasuringDC : public CDC {
public:
    int measured = 0;

protected:
    void OnLineTo(POINT, POINT) override {}
    void OnRectangle(const RECT&) override {}
    void OnEllipse(const RECT&) override {}
    void OnSetPixel(int, int, COLORREF) override {}
    void OnPaintRgn(const RECT&) override {}
    void OnTextOut(int, int, std::string_view) override {}
    SIZE OnGetTextExtent(std::string_view text) override
    {
        ++measured;
        return SIZE{static_cast<int>(text.size()) * kCharWidth, GetCurrentFont()->GetLogFont().lfHeight};
    }
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    double Double()
    {
        std::uint8_t bytes[8];
        for (auto& b : bytes)
            b = Byte();
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | bytes[i];
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const int axis = (in.Byte() & 1) != 0 ? 'y' : 'x';
    const int intervals = static_cast<std::int8_t>(in.Byte());
    const double lower0 = in.Double();
    const double upper0 = in.Double();

    MeasuringDC dc;
    CGraph graph(&dc, RECT{0, 0, 200, 150});
    double lower = lower0, upper = upper0;
    double first = 0, last = 0, step = 0;
    const int room = graph.CalcTicks(axis, intervals, lower, upper, first, last, step);

    if (room < 0) {
        Check(room == -1, "a refusal is -1");
        Check(SameDouble(lower, lower0) && SameDouble(upper, upper0), "a refused range is left as it was");
        Check(dc.measured == 0, "a refused range measures no label");
        return 0;
    }
    // Accepted: the ends were finite and in order, and ticks were chosen.
    Check(std::isfinite(lower0) && std::isfinite(upper0) && lower0 < upper0 && intervals >= 1,
          "only a finite range in order with at least one interval is ticked");
    Check(std::isfinite(step) && step > 0, "the step is finite and positive");
    Check(std::isfinite(first) && std::isfinite(last) && first <= last, "the ticks are finite and in order");
    Check((last - first) / step <= kMaxLabels, "there are no more ticks than the loops allow");
    Check(std::fabs(lower0 - first) <= step / 1.9 && std::fabs(upper0 - last) <= step / 1.9,
          "the end ticks lie within about half a step of the ends");
    // Compared as numbers: -0 and +0 are the same end.
    Check(lower == std::fmin(lower0, first) && upper == std::fmax(upper0, last),
          "the range is widened to take in the end ticks, and no further");
    Check(dc.measured >= 1 && dc.measured <= kMaxLabels, "every tick's label is measured, a bounded number");
    Check(room >= 6, "the room is the widest label plus 6");
    return 0;
}
