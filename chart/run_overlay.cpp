/*
 * Paints spans and limit lines into a graph's plot. TakeLimitsIntoRange belongs before the axes
 * are laid out, since DashedLine drops a limit outside the plot; DrawRunOverlay belongs after, as
 * it maps times and values to pixels. Shading and lines each get their own rectangle to stay
 * inside.
 */
#include "chart/run_overlay.h"

#include "chart/graph.h"
#include "chart/selected_object.h"

#include <algorithm>

namespace vesk {
namespace {

constexpr int kDashOn = 6;
constexpr int kDashOff = 4;

void Shade(CGraph& g, const RunOverlay::Span& span, const RECT& inside)
{
    const int x0 = std::max<int>(g.XToPixel(span.from), inside.left);
    // A span shorter than a pixel still shows as one column.
    const int x1 = std::min<int>(std::max(g.XToPixel(span.to), x0 + 1), inside.right);
    // Holds for a span that starts at or past the right edge.
    if (x1 <= x0)
        return;
    const COLORREF colour = span.silent ? kSilentShade : kOutOfLimitsShade;
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    const SelectedObject selectedPen(*g.m_pDC, pen);
    const SelectedObject selectedBrush(*g.m_pDC, brush);
    g.m_pDC->Rectangle(x0, inside.top, x1, inside.bottom);
}

void DashedLine(CGraph& g, double value, const RECT& inside)
{
    const int y = g.YToPixel(value);
    if (y < inside.top || y >= inside.bottom)
        return;
    CPen pen(PS_SOLID, 1, kLimitLineColour);
    const SelectedObject selected(*g.m_pDC, pen);
    // From 11 to 34 the dashes run 11 to 17, 21 to 27 and 31 to 34, the last one cut short.
    for (int x = inside.left; x < inside.right; x += kDashOn + kDashOff) {
        g.m_pDC->MoveTo(x, y);
        g.m_pDC->LineTo(std::min(x + kDashOn, static_cast<int>(inside.right)), y);
    }
}

} // namespace

void TakeLimitsIntoRange(const RunOverlay& overlay, bool& have, double& low, double& high)
{
    for (const auto& limit : {overlay.low, overlay.high})
        if (limit)
            TakeIntoRange(*limit, have, low, high);
}

void DrawRunOverlay(CGraph& g, const RunOverlay& overlay)
{
    const RECT& f = g.m_rcPlot;
    // The frame's outline is on f's edges, its tick marks reach this far in.
    const int ticks = std::max(3, static_cast<int>(g.m_rcArea.right - g.m_rcArea.left) / 100);
    // An area 640 pixels wide gives ticks of 6, and one 250 wide is held at 3.
    const RECT shaded{f.left + ticks + 1, f.top + ticks + 1, f.right - ticks, f.bottom - ticks};
    for (const RunOverlay::Span& span : overlay.spans)
        Shade(g, span, shaded);
    // Lines may cross the tick marks and keep clear only of the outline; drawn after the shading,
    // they lie on top of it.
    const RECT lined{f.left + 1, f.top + 1, f.right, f.bottom};
    for (const auto& limit : {overlay.low, overlay.high})
        if (limit)
            DashedLine(g, *limit, lined);
}

} // namespace vesk
