/*
 * Draws time-stamped notes onto a graph and finds the note nearest a column. DrawNoteMarkers reads
 * the graph's plot rectangle and x range and maps times through it, so these must be set before
 * the call. NoteNearColumn needs no graph, only the numbers of the mapping from time to column.
 */
#include "chart/note_markers.h"

#include "chart/graph.h"
#include "chart/selected_object.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

constexpr int kDashOn = 3;
constexpr int kDashOff = 3;
constexpr int kFlag = 5; // the flag's side in pixels
constexpr int kTextRows = 3;

void DashedUpright(CDC& dc, int x, int top, int bottom)
{
    for (int y = top; y < bottom; y += kDashOn + kDashOff) {
        dc.MoveTo(x, y);
        dc.LineTo(x, std::min(y + kDashOn, bottom));
    }
}

} // namespace

void DrawNoteMarkers(CGraph& g, const std::vector<ChartNote>& notes, bool withText)
{
    if (notes.empty())
        return;
    CDC& dc = *g.m_pDC;
    const RECT& f = g.m_rcPlot;
    CPen pen(PS_SOLID, 1, kNoteColour);
    CBrush brush(kNoteColour);
    CFont font(StrokeFont(TruncToInt(12 * g.m_dScale + 0.5), 0, FF_SWISS, "Swiss"));
    // Declared after the objects they select, so the selections are undone before those are
    // destroyed.
    const SelectedObject selectedPen(dc, pen);
    const SelectedObject selectedBrush(dc, brush);
    const SelectedObject selectedFont(dc, font);
    const COLORREF text = dc.SetTextColor(kNoteColour);
    const int row = dc.GetTextExtent("0").cy;
    int shown = 0;
    for (const ChartNote& note : notes) {
        // Written as a negation so that a NaN time is skipped too.
        if (!(note.seconds >= g.m_dXMin && note.seconds <= g.m_dXMax))
            continue;
        const int x = g.XToPixel(note.seconds);
        if (x <= f.left || x >= f.right)
            continue;
        DashedUpright(dc, x, f.top + kFlag + 1, f.bottom);
        dc.Rectangle(x, f.top + 1, x + kFlag, f.top + 1 + kFlag);
        // Only drawn notes advance shown, so the rows go 0, 1, 2, 0 without holes.
        if (withText)
            dc.TextOut(x + kFlag + 2, f.top + 1 + (shown % kTextRows) * row, note.text);
        ++shown;
    }
    dc.SetTextColor(text);
}

int NoteNearColumn(const std::vector<ChartNote>& notes, double xMin, double xScale, int xOrg, int x, int reach)
{
    int best = -1;
    double bestDistance = reach + 1.0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double column = (notes[i].seconds - xMin) * xScale + xOrg;
        const double distance = std::fabs(column - x);
        // The reach test is separate because bestDistance starts at reach + 1: with reach 4, a
        // distance of 4.3 must still be refused. On a tie the earlier note stays.
        if (distance <= reach && distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace vesk
