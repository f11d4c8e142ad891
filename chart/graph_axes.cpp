// Axes: tick choice, layout of frame, labels and titles, and their drawing.
#include "graph.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kAxisX = 120; // 'x'
// A normal axis takes about ten steps in any of its loops; more means the
// step no longer moves the doubles it is added to.
constexpr int kMaxSteps = 64;
// A range narrower than this part of its magnitude cannot be stepped
// through in doubles; it is drawn as if it were empty.
constexpr double kNarrow = 1e-12;
// Placements beyond this many pixels from the origin are not laid out, so
// that no layout sum can leave the int range.
constexpr int kMaxCoord = 1 << 24;
constexpr double kMaxScale = 100.0;

LOGFONT ChartFont(int height, int escapement)
{
    return StrokeFont(height, escapement, FF_SWISS, "Swiss");
}

// Both ends equal, or too close for their magnitude: open the range up
// around them so that ticks can be chosen.
void WidenEmpty(double& lower, double& upper)
{
    const bool narrow = upper > lower && upper - lower <= kNarrow * std::max(std::fabs(lower), std::fabs(upper));
    if (upper == lower || narrow) {
        upper = upper + (std::fabs(upper) + 1);
        lower = lower - (std::fabs(lower) + 1);
    }
}

std::string Label(double t, double tol)
{
    // A tick that sums to a residue near zero is labelled 0.
    return vesk::FormatGeneral(std::fabs(t) < tol ? 0.0 : t);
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
    return std::abs(a.left) <= kMaxCoord && std::abs(a.top) <= kMaxCoord &&
           std::abs(a.right) <= kMaxCoord && std::abs(a.bottom) <= kMaxCoord;
}

int CGraph::CalcTicks(int nAxis, int nMinIntervals, double& dLower, double& dUpper, double& dFirst,
                      double& dLast, double& dStep)
{
    const double n = nMinIntervals;
    const double span = dUpper - dLower;
    if (nMinIntervals < 1 || !std::isfinite(span) || !(span > 0) ||
        span <= kNarrow * std::max(std::fabs(dLower), std::fabs(dUpper)))
        return -1;
    const double e = std::pow(10.0, std::floor(std::log10(span / n)));
    if (!(e > 0) || !std::isfinite(span / e))
        return -1;
    double step = e;
    if (span / e > 5 * n)
        step = 5 * e;
    else if (span / e > 2 * n)
        step = 2 * e;

    // The highest multiple of the step no more than step / 1.9 above the lower end.
    double first = std::floor(dLower / step + 2) * step;
    int guard = 0;
    while (std::fabs(dLower - first) > step / 1.9) {
        first = first - step;
        if (++guard > kMaxSteps)
            return -1;
    }
    double last = first;
    guard = 0;
    while (std::fabs(dUpper - last) > step / 1.9) {
        last = last + step;
        if (++guard > kMaxSteps)
            return -1;
    }
    // Ends near the largest doubles can be widened to ticks whose span no
    // double holds (-8e307 to 8e307 gets ticks at -1e308 and 1e308).
    const double lower = std::min(dLower, first);
    const double upper = std::max(dUpper, last);
    if (!std::isfinite(upper - lower))
        return -1;
    dLower = lower;
    dUpper = upper;
    dFirst = first;
    dLast = last;
    dStep = step;

    int m = 0;
    guard = 0;
    for (double t = first; t < last + step / 2 && guard <= kMaxSteps; t += step, ++guard) {
        const SIZE ext = m_pDC->GetTextExtent(Label(t, step / 4));
        m = std::max(m, nAxis == kAxisX ? ext.cy : ext.cx);
    }
    // No label is wider than a placement may be; the layout sums stay in range.
    return std::min(m, kMaxCoord) + 6;
}

int CGraph::DrawAxes()
{
    if (m_pDC == nullptr || !AreaFits() || !(m_dScale >= 0 && m_dScale <= kMaxScale))
        return 0;
    const RECT a = m_rcArea;
    const LOGFONT lfAxis = ChartFont(TruncToInt(12 * m_dScale + 0.5), 0);
    CFont axisFont;
    axisFont.CreateFontIndirect(&lfAxis);
    CFont* pOldFont = m_pDC->SelectObject(&axisFont);
    auto release = [&] {
        m_pDC->SelectObject(pOldFont);
        axisFont.DeleteObject();
    };

    WidenEmpty(m_dXMin, m_dXMax);
    WidenEmpty(m_dYMin, m_dYMax);

    const int margin = TruncToInt(15 * m_dScale + 0.5);
    const int l1 = m_strYTitle.empty() ? a.left : a.left + margin;
    const int b1 = m_strXTitle.empty() ? a.bottom : a.bottom - margin;
    // A divisor of 0 (the fields are open) means no gap rather than a fault.
    const int gx = m_nXGapDiv != 0 ? (a.right - a.left) / m_nXGapDiv : 0;
    const int gy = m_nYGapDiv != 0 ? (a.bottom - a.top) / m_nYGapDiv : 0;
    m_rcPlot = RECT{l1, a.top, a.right, b1};

    double yFirst = 0, yLast = 0, yStep = 0, xFirst = 0, xLast = 0, xStep = 0;
    const int wy = CalcTicks('y', 3, m_dYMin, m_dYMax, yFirst, yLast, yStep);
    const int hx = wy < 0 ? -1 : CalcTicks(kAxisX, 3, m_dXMin, m_dXMax, xFirst, xLast, xStep);
    if (wy < 0 || hx < 0) {
        release();
        return 0;
    }
    m_rcPlot.left = l1 + wy;
    m_rcPlot.bottom = b1 - hx + 6;

    const int x0 = m_rcPlot.left + gx;
    int x1 = a.right - gx;
    const int y0 = m_rcPlot.bottom - gy;
    const int y1 = a.top + gy;

    // Keep a label centred on the last x tick inside the placement.
    const int wLast = m_pDC->GetTextExtent(vesk::FormatGeneral(xLast)).cx;
    const int p = TruncToInt(static_cast<double>(x1 - x0) / (m_dXMax - m_dXMin) * (xLast - m_dXMin) + 0.5);
    const long long d = (a.right - 1LL) - (static_cast<long long>(x0) + p + wLast / 2);
    if (d < 0)
        x1 = static_cast<int>(std::max<long long>(x1 + d, INT32_MIN / 2));

    const int w = x1 - x0;
    const int h = y0 - y1;
    if (w < 10 || h < 10) {
        release();
        return 0;
    }
    const double xScale = w / (m_dXMax - m_dXMin);
    const double yScale = h / (m_dYMax - m_dYMin);
    if (!UsableScale(xScale) || !UsableScale(yScale)) {
        release();
        return 0;
    }
    m_dXScale = xScale;
    m_dYScale = yScale;
    m_nXOrg = x0;
    m_nYOrg = y0;

    const RECT f = m_rcPlot;
    m_pDC->Rectangle(f.left, f.top, f.right + 1, f.bottom + 1);
    const int k = std::max(3, (a.right - a.left) / 100);

    double tol = xStep * 0.25;
    double end = xLast + xStep / 3;
    int guard = 0;
    double t = xFirst;
    do {
        const int px = TruncToInt((t - m_dXMin) * m_dXScale + m_nXOrg + 0.5);
        m_pDC->MoveTo(px, f.top);
        m_pDC->LineTo(px, f.top + k);
        m_pDC->MoveTo(px, f.bottom);
        m_pDC->LineTo(px, f.bottom - k);
        const std::string label = Label(t, tol);
        const SIZE ext = m_pDC->GetTextExtent(label);
        m_pDC->TextOut(Place(static_cast<long long>(px) - ext.cx / 2),
                       Place(static_cast<long long>(f.bottom) + ext.cy / 6), label);
        t = t + xStep;
    } while (t < end && ++guard <= kMaxSteps);

    tol = yStep * 0.25;
    end = yLast + yStep / 3;
    guard = 0;
    t = yFirst;
    do {
        const int py = TruncToInt(m_nYOrg - (t - m_dYMin) * m_dYScale + 0.5);
        m_pDC->MoveTo(f.left, py);
        m_pDC->LineTo(f.left + k, py);
        m_pDC->MoveTo(f.right, py);
        m_pDC->LineTo(f.right - k, py);
        const std::string label = Label(t, tol);
        const SIZE ext = m_pDC->GetTextExtent(label);
        m_pDC->TextOut(Place((static_cast<long long>(f.left) - ext.cx + l1) / 2),
                       Place(static_cast<long long>(py) - ext.cy / 2), label);
        t = t + yStep;
    } while (t < end && ++guard <= kMaxSteps);

    release();

    const int titleHeight = TruncToInt(15 * m_dScale + 0.5);
    if (!m_strXTitle.empty()) {
        const LOGFONT lf = ChartFont(titleHeight, 0);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* pOld = m_pDC->SelectObject(&font);
        RECT rc{f.left, b1, a.right, a.bottom};
        m_pDC->DrawText(m_strXTitle.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        m_pDC->SelectObject(pOld);
        font.DeleteObject();
    }
    if (!m_strYTitle.empty()) {
        const LOGFONT lf = ChartFont(titleHeight, 900);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* pOld = m_pDC->SelectObject(&font);
        const int wTitle = m_pDC->GetTextExtent(m_strYTitle).cx;
        const long long yTitle = (static_cast<long long>(a.top) + wTitle + b1) / 2;
        m_pDC->TextOut(a.left, static_cast<int>(std::min<long long>(yTitle, INT32_MAX)), m_strYTitle);
        m_pDC->SelectObject(pOld);
        font.DeleteObject();
    }
    return 1;
}
