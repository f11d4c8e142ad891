// Axes: layout of frame, data area, labels and titles, and their drawing.
#include "chart/graph.h"
#include "chart/graph_ticks.h"

#include "common/number_format.h"
#include "chart/selected_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vesk {

namespace {

constexpr double kMaxScale = 100.0;

LOGFONT ChartFont(int height, int escapement)
{
    return StrokeFont(height, escapement, FF_SWISS, "Swiss");
}

// Pixels per unit of an axis. A range too narrow for its pixels makes it
// infinite (a span of denormal size, say), and neither that nor 0 maps a
// value to a pixel.
bool UsableScale(double scale)
{
    return scale > 0 && std::isfinite(scale);
}

// A label position worked out in 64 bits, held within the int range: the
// surface's text measures may be anything.
int Place(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

bool CGraph::AreaFits() const
{
    const RECT& a = m_rcArea;
    return std::abs(a.left) <= kMaxChartCoord && std::abs(a.top) <= kMaxChartCoord &&
           std::abs(a.right) <= kMaxChartCoord && std::abs(a.bottom) <= kMaxChartCoord;
}

namespace {

// What the layout hands to the drawing: the ticks of both axes and the
// inner edges of the title bands, the y title's right edge (L1) and the x
// title's top (B1); with no title the band has no room and its edge is the
// placement's.
struct AxesLayout {
    AxisTicks x;
    AxisTicks y;
    int titleRight = 0;
    int titleTop = 0;
};

int TitleHeight(const CGraph& g)
{
    return TruncToInt(15 * g.m_dScale + 0.5);
}

// Title bands, ticks, and the frame that the labels leave room for. The
// frame's top and right are set even when no ticks can be chosen.
bool LayOutFrame(CGraph& g, AxesLayout& lay)
{
    WidenEmptyRange(g.m_dXMin, g.m_dXMax);
    WidenEmptyRange(g.m_dYMin, g.m_dYMax);
    const RECT& a = g.m_rcArea;
    const int margin = TitleHeight(g);
    lay.titleRight = g.m_strYTitle.empty() ? a.left : a.left + margin;
    lay.titleTop = g.m_strXTitle.empty() ? a.bottom : a.bottom - margin;
    g.m_rcPlot = RECT{lay.titleRight, a.top, a.right, lay.titleTop};

    const int wy = ChooseTicks(g, kAxisY, 3, g.m_dYMin, g.m_dYMax, lay.y);
    int hx = -1;
    if (wy >= 0)
        hx = g.m_pfnXTicks != nullptr ? ChooseGivenXTicks(g, lay.x)
                                      : ChooseTicks(g, kAxisX, 3, g.m_dXMin, g.m_dXMax, lay.x);
    if (wy < 0 || hx < 0)
        return false;
    g.m_rcPlot.left = lay.titleRight + wy;
    g.m_rcPlot.bottom = lay.titleTop - hx + 6;
    return true;
}

// The right end of the data area, pulled in so that a label centred on the
// last x tick stays inside the placement. The last tick is measured unrounded
// to zero, in its axis's digits.
int RightEndForLastLabel(CGraph& g, const AxisTicks& x, int x0, int x1)
{
    if (x.given && x.at.empty())
        return x1;
    const double last = x.given ? x.at.back() : x.last;
    const int wLast =
        g.m_pDC->GetTextExtent(x.given ? x.labels.back() : vesk::FormatGeneral(x.last, x.precision)).cx;
    const int p = TruncToInt(static_cast<double>(x1 - x0) / (g.m_dXMax - g.m_dXMin) * (last - g.m_dXMin) + 0.5);
    const long long d = (g.m_rcArea.right - 1LL) - (static_cast<long long>(x0) + p + wLast / 2);
    if (d < 0)
        return static_cast<int>(std::max<long long>(x1 + d, INT32_MIN / 2));
    return x1;
}

// The data area inside the frame, kept off its sides by the placement's
// width over m_nXGapDiv and height over m_nYGapDiv (40 after Reset), and the
// scales and origins that map values into it; false when it is under 10
// pixels either way or a scale is unusable.
bool PlaceDataArea(CGraph& g, const AxesLayout& lay)
{
    const RECT& a = g.m_rcArea;
    // A divisor of 0 (the fields are open) means no gap rather than a fault.
    const int gx = g.m_nXGapDiv != 0 ? (a.right - a.left) / g.m_nXGapDiv : 0;
    const int gy = g.m_nYGapDiv != 0 ? (a.bottom - a.top) / g.m_nYGapDiv : 0;
    const int x0 = g.m_rcPlot.left + gx;
    const int x1 = RightEndForLastLabel(g, lay.x, x0, a.right - gx);
    const int y0 = g.m_rcPlot.bottom - gy;
    const int y1 = a.top + gy;

    const int w = x1 - x0;
    const int h = y0 - y1;
    if (w < 10 || h < 10)
        return false;
    const double xScale = w / (g.m_dXMax - g.m_dXMin);
    const double yScale = h / (g.m_dYMax - g.m_dYMin);
    if (!UsableScale(xScale) || !UsableScale(yScale))
        return false;
    g.m_dXScale = xScale;
    g.m_dYScale = yScale;
    g.m_nXOrg = x0;
    g.m_nYOrg = y0;
    return true;
}

// A point given along an axis and across it: along is x for the x axis and
// y for the y axis.
POINT AlongAcross(int nAxis, int along, int across)
{
    return nAxis == kAxisX ? POINT{along, across} : POINT{across, along};
}

int TickPixel(const CGraph& g, int nAxis, double t)
{
    if (nAxis == kAxisX)
        return TruncToInt((t - g.m_dXMin) * g.m_dXScale + g.m_nXOrg + 0.5);
    return TruncToInt(g.m_nYOrg - (t - g.m_dYMin) * g.m_dYScale + 0.5);
}

// Marks `length` pixels long from both sides of the frame into it: the top
// and bottom for x ticks, the left and right for y ticks.
void DrawTickMarks(CDC& dc, const RECT& f, int nAxis, int p, int length)
{
    const int nearSide = nAxis == kAxisX ? f.top : f.left;
    const int farSide = nAxis == kAxisX ? f.bottom : f.right;
    const POINT nearFrom = AlongAcross(nAxis, p, nearSide);
    const POINT nearTo = AlongAcross(nAxis, p, nearSide + length);
    const POINT farFrom = AlongAcross(nAxis, p, farSide);
    const POINT farTo = AlongAcross(nAxis, p, farSide - length);
    dc.MoveTo(nearFrom.x, nearFrom.y);
    dc.LineTo(nearTo.x, nearTo.y);
    dc.MoveTo(farFrom.x, farFrom.y);
    dc.LineTo(farTo.x, farTo.y);
}

// An x label is centred under its tick, a sixth of its height below the
// frame; a y label is centred on its tick and between the y title's band
// and the frame. Returns the box the label took.
RECT DrawTickLabel(CDC& dc, const RECT& f, int nAxis, int p, const std::string& label, int titleRight)
{
    const SIZE ext = dc.GetTextExtent(label);
    int x = 0, y = 0;
    if (nAxis == kAxisX) {
        x = Place(static_cast<long long>(p) - ext.cx / 2);
        y = Place(static_cast<long long>(f.bottom) + ext.cy / 6);
    } else {
        x = Place((static_cast<long long>(f.left) - ext.cx + titleRight) / 2);
        y = Place(static_cast<long long>(p) - ext.cy / 2);
    }
    dc.TextOut(x, y, label);
    return RECT{x, y, Place(static_cast<long long>(x) + ext.cx), Place(static_cast<long long>(y) + ext.cy)};
}

// Labels closer than this many pixels read as one.
constexpr int kLabelGap = 2;

// Whether two labels of one axis run into each other, in either order.
bool Touch(const RECT& a, const RECT& b)
{
    return a.left < b.right + kLabelGap && b.left < a.right + kLabelGap && a.top < b.bottom && b.top < a.bottom;
}

// The labels given with the ticks, at their own values.
void DrawGivenTicks(CGraph& g, int nAxis, const AxisTicks& ticks, int markLength, int titleRight)
{
    std::optional<RECT> before;
    for (std::size_t i = 0; i < ticks.at.size(); ++i) {
        const int p = TickPixel(g, nAxis, ticks.at[i]);
        DrawTickMarks(*g.m_pDC, g.m_rcPlot, nAxis, p, markLength);
        const RECT box = DrawTickLabel(*g.m_pDC, g.m_rcPlot, nAxis, p, ticks.labels[i], titleRight);
        if (before && Touch(*before, box))
            g.m_bLabelsOverlap = 1;
        before = box;
    }
}

// The labels measured for the layout are the ones drawn: both loops step the
// same sums, and this one stops no later.
void DrawTicks(CGraph& g, int nAxis, const AxisTicks& ticks, int markLength, int titleRight)
{
    if (ticks.given)
        return DrawGivenTicks(g, nAxis, ticks, markLength, titleRight);
    const double tol = ticks.step * 0.25;
    const double end = ticks.last + ticks.step / 3;
    int guard = 0;
    double t = ticks.first;
    std::optional<RECT> before;
    do {
        const int p = TickPixel(g, nAxis, t);
        DrawTickMarks(*g.m_pDC, g.m_rcPlot, nAxis, p, markLength);
        const auto i = static_cast<std::size_t>(guard);
        const RECT box =
            DrawTickLabel(*g.m_pDC, g.m_rcPlot, nAxis, p,
                          i < ticks.labels.size() ? ticks.labels[i] : TickLabel(t, tol, ticks.precision), titleRight);
        if (before && Touch(*before, box))
            g.m_bLabelsOverlap = 1;
        before = box;
        t = t + ticks.step;
    } while (t < end && ++guard <= kMaxTickSteps);
}

// The frame and both axes' ticks; tick marks are a hundredth of the
// placement's width long, at least 3 pixels.
void DrawFrameAndTicks(CGraph& g, const AxesLayout& lay)
{
    const RECT& f = g.m_rcPlot;
    g.m_pDC->Rectangle(f.left, f.top, f.right + 1, f.bottom + 1);
    const int k = std::max(3, (g.m_rcArea.right - g.m_rcArea.left) / 100);
    DrawTicks(g, kAxisX, lay.x, k, lay.titleRight);
    DrawTicks(g, kAxisY, lay.y, k, lay.titleRight);
}

// The x title centred in its band under the frame, the y title reading
// upward from the placement's left edge, centred between its top and B1.
void DrawTitles(CGraph& g, const AxesLayout& lay)
{
    CDC& dc = *g.m_pDC;
    const RECT& a = g.m_rcArea;
    if (!g.m_strXTitle.empty()) {
        CFont font(ChartFont(TitleHeight(g), 0));
        const SelectedObject selected(dc, font);
        RECT rc{g.m_rcPlot.left, lay.titleTop, a.right, a.bottom};
        dc.DrawText(g.m_strXTitle.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (!g.m_strYTitle.empty()) {
        CFont font(ChartFont(TitleHeight(g), 900));
        const SelectedObject selected(dc, font);
        const int wTitle = dc.GetTextExtent(g.m_strYTitle).cx;
        const long long yTitle = (static_cast<long long>(a.top) + wTitle + lay.titleTop) / 2;
        dc.TextOut(a.left, static_cast<int>(std::min<long long>(yTitle, INT32_MAX)), g.m_strYTitle);
    }
}

} // namespace

int CGraph::DrawAxes()
{
    if (m_pDC == nullptr || !AreaFits() || !(m_dScale >= 0 && m_dScale <= kMaxScale))
        return 0;
    AxesLayout lay;
    m_bLabelsOverlap = 0;
    {
        // Ticks are measured and labelled in the axis font.
        CFont axisFont(ChartFont(TruncToInt(12 * m_dScale + 0.5), 0));
        const SelectedObject selected(*m_pDC, axisFont);
        if (!LayOutFrame(*this, lay) || !PlaceDataArea(*this, lay))
            return 0;
        DrawFrameAndTicks(*this, lay);
    }
    DrawTitles(*this, lay);
    return 1;
}

} // namespace vesk
