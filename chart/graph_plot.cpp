// Plotting: Draw, automatic ranging, markers and the clipping of segments
// to fixed ranges.
#include "chart/graph.h"

#include "chart/selected_object.h"

#include <cmath>

namespace vesk {

int g_nMarkerUnit = 1;

void MarkPixel(CDC* pDC, int x, int y)
{
    pDC->SetPixel(x, y, 0);
}

void MarkCircle(CDC* pDC, int x, int y)
{
    const int u = g_nMarkerUnit;
    pDC->Ellipse(x - 2 * u, y - 2 * u, x + 2 * u + 1, y + 2 * u + 1);
}

void MarkSquare(CDC* pDC, int x, int y)
{
    const int u = g_nMarkerUnit;
    pDC->Rectangle(x - u, y - u, x + u + 1, y + u + 1);
}

void MarkDiamond(CDC* pDC, int x, int y)
{
    const int u = g_nMarkerUnit;
    pDC->MoveTo(x - 2 * u, y);
    pDC->LineTo(x, y - 2 * u);
    pDC->LineTo(x + 2 * u, y);
    pDC->LineTo(x, y + 2 * u);
    pDC->LineTo(x - 2 * u, y);
    pDC->MoveTo(x, y);
}

void MarkCross(CDC* pDC, int x, int y)
{
    // Line ends are exclusive, hence the extra pixel at the far ends.
    const int u = g_nMarkerUnit;
    pDC->MoveTo(x - 2 * u, y - 2 * u);
    pDC->LineTo(x + 2 * u + 1, y + 2 * u + 1);
    pDC->MoveTo(x - 2 * u, y + 2 * u);
    pDC->LineTo(x + 2 * u + 1, y - 2 * u - 1);
}

namespace {

// Both ends included; false for anything that does not compare.
bool Between(double v, double a, double b)
{
    return (a <= v && v <= b) || (b <= v && v <= a);
}

bool IsFinitePoint(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

int CrossNever(CGraph*, double)
{
    return 0;
}

int CrossXLevel(CGraph* g, double value)
{
    g->m_dCutX = value;
    g->m_dCutY = g->m_dPrevY;
    return g->m_dYMin <= g->m_dPrevY && g->m_dPrevY <= g->m_dYMax && Between(value, g->m_dPrevX, g->m_dCurX);
}

int CrossYPlumb(CGraph* g, double value)
{
    g->m_dCutX = g->m_dPrevX;
    g->m_dCutY = value;
    return g->m_dXMin <= g->m_dPrevX && g->m_dPrevX <= g->m_dXMax && Between(value, g->m_dPrevY, g->m_dCurY);
}

int CrossXSloped(CGraph* g, double value)
{
    g->m_dCutX = value;
    g->m_dCutY = g->m_dPrevY + (value - g->m_dPrevX) * g->m_dSlope;
    const double y = g->m_dCutY;
    return g->m_dYMin <= y && y <= g->m_dYMax && Between(y, g->m_dPrevY, g->m_dCurY);
}

int CrossYSloped(CGraph* g, double value)
{
    g->m_dCutX = g->m_dPrevX + (value - g->m_dPrevY) / g->m_dSlope;
    g->m_dCutY = value;
    const double x = g->m_dCutX;
    return g->m_dXMin <= x && x <= g->m_dXMax && Between(x, g->m_dPrevX, g->m_dCurX);
}

bool CGraph::IsInside(double x, double y) const
{
    return m_dXMin <= x && x <= m_dXMax && m_dYMin <= y && y <= m_dYMax;
}

namespace {

// The placement and its margin in the selected brush.
void PaintBackground(CDC& dc, const RECT& a)
{
    CRgn background;
    background.CreateRectRgn(a.left - 3, a.top - 3, a.right + 4, a.bottom + 5);
    dc.PaintRgn(&background);
    background.DeleteObject();
}

} // namespace

int CGraph::Draw()
{
    if (m_nSeries < 1 || m_nSeries > kMaxSeries || m_pDC == nullptr || !AreaFits())
        return 0;
    const int unit = static_cast<long long>(m_rcArea.right) >= m_rcArea.left + 1000LL ? 4 : 1;
    m_dScale = m_dTextScale > 0 ? m_dTextScale : unit;
    g_nMarkerUnit = m_dTextScale > 0 ? 1 : unit;

    CPen pen(PS_SOLID, 1, m_crFore);
    m_crBrush = m_crBack;
    CBrush brush(m_crBrush);
    if (m_bFixedRange == 0)
        TakeRangesFromData();
    m_pDC->SetBkColor(m_crBack);
    m_pDC->SetTextColor(m_crFore);
    int laidOut = 0;
    {
        // Leaving the block selects the old brush back, then the old pen.
        const SelectedObject selectedPen(*m_pDC, pen);
        const SelectedObject selectedBrush(*m_pDC, brush);
        PaintBackground(*m_pDC, m_rcArea);
        m_pDC->SetBkMode(TRANSPARENT);
        laidOut = DrawAxes();
        if (laidOut != 0) {
            if (m_pfnBeforePlot != nullptr)
                m_pfnBeforePlot(this, m_pBeforePlotContext);
            for (int i = 0; i < m_nSeries; ++i)
                PlotSeries(m_series[i]);
        }
    }
    if (laidOut == 0)
        return 0;
    m_bDrawn = 1;
    return 1;
}

void CGraph::TakeRangesFromData()
{
    // The exact smallest and largest finite values over all points; values
    // that are not finite (an overrange reading, a gap) take no part, so one
    // of them does not wipe out the whole chart. An axis with no finite
    // value keeps its stored range.
    bool haveX = false;
    bool haveY = false;
    for (int n = 0; n < m_nSeries; ++n) {
        const GraphSeries& s = m_series[n];
        for (int i = 0; i < s.nPoints; ++i) {
            TakeIntoRange(PointX(s, i), haveX, m_dXMin, m_dXMax);
            TakeIntoRange(PointY(s, i), haveY, m_dYMin, m_dYMax);
        }
    }
}

void CGraph::PlotSeries(const GraphSeries& s)
{
    if (s.nPoints <= 0)
        return;
    const int lines = s.nStyle > 7 ? 1 : 0;
    switch (s.nStyle & 7) {
    case GM_CIRCLE: m_pfnMarker = MarkCircle; break;
    case GM_SQUARE: m_pfnMarker = MarkSquare; break;
    case GM_DIAMOND: m_pfnMarker = MarkDiamond; break;
    case GM_CROSS: m_pfnMarker = MarkCross; break;
    default: m_pfnMarker = MarkPixel; break;
    }

    m_dPrevX = PointX(s, 0);
    m_dPrevY = PointY(s, 0);
    m_bPrevIn = IsInside(m_dPrevX, m_dPrevY);
    // In automatic mode a point that is not finite has no pixel: it gets
    // nothing, and the line starts afresh at the next point that has one.
    bool penUp = false;
    if (m_bFixedRange == 0 && !IsFinitePoint(m_dPrevX, m_dPrevY))
        penUp = true;
    else if (m_bFixedRange == 0 || m_bPrevIn)
        m_pDC->MoveTo(XToPixel(m_dPrevX), YToPixel(m_dPrevY));

    for (int i = 0; i < s.nPoints; ++i) {
        m_dCurX = PointX(s, i);
        m_nPixX = XToPixel(m_dCurX);
        m_dCurY = PointY(s, i);
        m_nPixY = YToPixel(m_dCurY);
        if (m_bFixedRange == 0) {
            if (!IsFinitePoint(m_dCurX, m_dCurY)) {
                penUp = true;
                continue;
            }
            if (lines) {
                if (penUp)
                    m_pDC->MoveTo(m_nPixX, m_nPixY);
                else
                    m_pDC->LineTo(m_nPixX, m_nPixY);
            }
            penUp = false;
            m_pfnMarker(m_pDC, m_nPixX, m_nPixY);
        } else if (ClipSegment(lines) == 1) {
            if (lines)
                m_pDC->LineTo(m_nPixX, m_nPixY);
            if (m_bCurIn)
                m_pfnMarker(m_pDC, m_nPixX, m_nPixY);
        }
        // Markers that move the current position must not bend the next line.
        if (s.nStyle != 0)
            m_pDC->MoveTo(m_nPixX, m_nPixY);
    }
}

int CGraph::ClipSegment(int bLines)
{
    if (!bLines) {
        m_bCurIn = IsInside(m_dCurX, m_dCurY);
        return m_bCurIn;
    }
    if (!ChooseCrossings())
        return 0; // no length: the previous point stays the segment's start
    m_bCurIn = IsInside(m_dCurX, m_dCurY);
    const int r = m_bPrevIn && m_bCurIn ? 1 : CutAtBoundaries();
    m_dPrevX = m_dCurX;
    m_dPrevY = m_dCurY;
    m_bPrevIn = m_bCurIn;
    return r;
}

bool CGraph::ChooseCrossings()
{
    const double dx = m_dCurX - m_dPrevX;
    const double dy = m_dCurY - m_dPrevY;
    const bool flatX = std::fabs(dx) <= CLIP_EPSILON;
    const bool flatY = std::fabs(dy) <= CLIP_EPSILON;
    if (flatX && flatY)
        return false;
    if (flatX) {
        m_pfnCrossX = CrossNever;
        m_pfnCrossY = CrossYPlumb;
    } else if (flatY) {
        m_pfnCrossX = CrossXLevel;
        m_pfnCrossY = CrossNever;
    } else {
        m_pfnCrossX = CrossXSloped;
        m_pfnCrossY = CrossYSloped;
        m_dSlope = dy / dx;
    }
    return true;
}

int CGraph::CutAtBoundaries()
{
    const struct {
        CrossProc pfn;
        double value;
    } boundaries[4] = {{m_pfnCrossY, m_dYMin}, {m_pfnCrossY, m_dYMax}, {m_pfnCrossX, m_dXMin},
                       {m_pfnCrossX, m_dXMax}};
    // Leaving: the cut ends the line. Entering: the line starts at the
    // cut. Passing through: it runs from the first cut to the second.
    bool started = m_bPrevIn != 0;
    for (const auto& b : boundaries) {
        if (!b.pfn(this, b.value))
            continue;
        const int cx = XToPixel(m_dCutX);
        const int cy = YToPixel(m_dCutY);
        if (!started) {
            m_pDC->MoveTo(cx, cy);
            started = true;
            if (m_bCurIn)
                return 1;
        } else {
            m_nPixX = cx;
            m_nPixY = cy;
            return 1;
        }
    }
    return 0;
}

} // namespace vesk
