// CGraph::Draw with any ranges and data, fixed or automatic, into a small
// image through the real surface (CImageDC), text included.
//
// Input (missing bytes read as zero):
//   byte        flags: 1 fixed ranges, 2 x title, 4 y title, 8 gap divisors
//               follow, 16 a placement follows (else the whole image),
//               32 draw twice, 64 an RGB16 image (drawn through QPainter)
//               instead of RGB32, 128 ARGB32_Premultiplied
//   [2 bytes]   x and y gap divisors, signed (the chart's default is 40)
//   [8 bytes]   placement left, top, right, bottom: little-endian int16
//   32 bytes    x min, x max, y min, y max: little-endian doubles; the fixed
//               ranges, or the stored ones that automatic ranging keeps for
//               an axis without a finite value
//   [titles]    for each title asked for: a length byte (mod 16), the text
//   byte        number of series (mod 4)
//   per series: byte style word (signed)
//               byte x type code (low nibble) and y type code (high nibble);
//                    13 to 15 are out of range and read as bytes
//               byte bits 0-1 x stride - 1, bits 2-3 y stride - 1,
//                    bits 4-5 x transform, bits 6-7 y transform
//                    (identity, log10, 1/v, v * 1e300)
//               byte number of points (mod 9)
//               the x array's bytes, as many as the getter reads
//                    (((points - 1) * stride + 1) elements), then the y array's
//
// With VESK_FUZZ_CHART_PNG set, each input's image is saved there (to look
// at a seed or a finding: run the target on that one input).
#include "chart/graph.h"
#include "chart/image_dc.h"

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vesk;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kMaxSeries = 3;
constexpr int kMaxPoints = 8;
constexpr int kMaxStride = 4;
constexpr std::size_t kArrayBytes = ((kMaxPoints - 1) * kMaxStride + 1) * 8;

const char* g_pngPath = nullptr;

// A broken invariant: name it and abort, so that libFuzzer keeps the input.
void Check(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
    std::abort();
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint64_t Little(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return v;
    }
    int Int16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Little(2))); }
    double Double()
    {
        const std::uint64_t bits = Little(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Up to n bytes into out; the rest of out stays as it is.
    void Bytes(unsigned char* out, std::size_t n)
    {
        for (std::size_t i = 0; i < n && m_pos < m_size; ++i)
            out[i] = m_data[m_pos++];
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Bytes of one element of a type code, as the getters read them.
std::size_t ElementSize(int type)
{
    switch (type) {
    case GV_F32: return 4;
    case GV_F64:
    case GV_F64_ALT: return 8;
    case GV_I16:
    case GV_U16: return 2;
    case GV_I32:
    case GV_U32:
    case GV_I32_ALT:
    case GV_U32_ALT: return 4;
    case GV_INDEX:
    case GV_INDEX_ALT: return 0;
    default: return 1; // GV_I8, GV_U8 and the codes out of range
    }
}

double Log10(double v) { return std::log10(v); }
double Reciprocal(double v) { return 1 / v; }
double Enlarge(double v) { return v * 1e300; }

constexpr ValueTransform kTransforms[4] = {nullptr, Log10, Reciprocal, Enlarge};

struct SeriesData {
    std::array<unsigned char, kArrayBytes> x{};
    std::array<unsigned char, kArrayBytes> y{};
};

std::string Title(Reader& in)
{
    std::string title(in.Byte() % 16, '\0');
    in.Bytes(reinterpret_cast<unsigned char*>(title.data()), title.size());
    return title;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts need an application object; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_chart_draw";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv); // lives to the end of the process
    (void)app;
    g_pngPath = std::getenv("VESK_FUZZ_CHART_PNG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const unsigned flags = in.Byte();
    int xGapDiv = 40, yGapDiv = 40;
    if (flags & 8) {
        xGapDiv = static_cast<std::int8_t>(in.Byte());
        yGapDiv = static_cast<std::int8_t>(in.Byte());
    }
    RECT area{0, 0, kWidth, kHeight};
    if (flags & 16) {
        area.left = in.Int16();
        area.top = in.Int16();
        area.right = in.Int16();
        area.bottom = in.Int16();
    }
    double ranges[4];
    for (double& r : ranges)
        r = in.Double();
    const std::string xTitle = (flags & 2) ? Title(in) : std::string();
    const std::string yTitle = (flags & 4) ? Title(in) : std::string();

    const int nSeries = in.Byte() % (kMaxSeries + 1);
    std::array<SeriesData, kMaxSeries> arrays;
    QImage::Format format = QImage::Format_RGB32;
    if (flags & 128)
        format = QImage::Format_ARGB32_Premultiplied;
    else if (flags & 64)
        format = QImage::Format_RGB16;
    QImage image(kWidth, kHeight, format);
    image.fill(Qt::white);
    {
        CImageDC dc(&image);
        CFont* const pFont = dc.GetCurrentFont();
        CPen* const pPen = dc.GetCurrentPen();
        CBrush* const pBrush = dc.GetCurrentBrush();

        CGraph graph(&dc, area);
        for (int n = 0; n < nSeries; ++n) {
            const int style = static_cast<std::int8_t>(in.Byte());
            const int types = in.Byte();
            const int xType = types & 15, yType = types >> 4;
            const int shape = in.Byte();
            const int xStride = (shape & 3) + 1, yStride = ((shape >> 2) & 3) + 1;
            const int points = in.Byte() % (kMaxPoints + 1);
            SeriesData& a = arrays[n];
            if (points > 0) {
                in.Bytes(a.x.data(), ((points - 1) * xStride + 1) * ElementSize(xType));
                in.Bytes(a.y.data(), ((points - 1) * yStride + 1) * ElementSize(yType));
            }
            graph.AddSeries(points, a.x.data(), a.y.data(), style, xType, yType, xStride, yStride,
                            kTransforms[(shape >> 4) & 3], kTransforms[(shape >> 6) & 3]);
        }
        graph.SetTitles(xTitle, yTitle);
        graph.m_nXGapDiv = xGapDiv;
        graph.m_nYGapDiv = yGapDiv;
        SetFixedRanges(graph, ranges[0], ranges[1], ranges[2], ranges[3]);
        graph.m_bFixedRange = flags & 1; // clear: the stored ranges described above

        for (int pass = 0; pass < ((flags & 32) ? 2 : 1); ++pass) {
            const int drawn = graph.Draw();
            Check(drawn == 0 || drawn == 1, "Draw returns 0 or 1");
            Check(dc.GetCurrentFont() == pFont && dc.GetCurrentPen() == pPen && dc.GetCurrentBrush() == pBrush,
                  "Draw selects every object back");
            if (drawn == 1) {
                Check(graph.m_bDrawn == 1, "a chart drawn is marked drawn");
                Check(std::isfinite(graph.m_dXScale) && graph.m_dXScale > 0 && std::isfinite(graph.m_dYScale) &&
                          graph.m_dYScale > 0,
                      "a chart drawn maps values to pixels at a finite, positive scale");
                Check(graph.m_dXMin < graph.m_dXMax && graph.m_dYMin < graph.m_dYMax,
                      "a chart drawn has both ranges finite and in order");
            }
        }
    }
    if (g_pngPath != nullptr)
        image.save(QString::fromLocal8Bit(g_pngPath));
    return 0;
}
