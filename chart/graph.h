#pragma once
// The chart engine: one plain record placed over a drawing surface and a
// rectangle of it. Callers add up to ten series that point at their own
// arrays, set the axis titles and call Draw. Everything dispatches through
// the function pointers stored in the record.
#include "chart/dc.h"

#include <cmath>
#include <string>

namespace vesk {

class CGraph;

// Value-type codes of series arrays.
enum GraphValueType {
    GV_F32 = 0,
    GV_F64 = 1,
    GV_F64_ALT = 2,
    GV_I8 = 3,
    GV_U8 = 4,
    GV_I16 = 5,
    GV_U16 = 6,
    GV_I32 = 7,
    GV_U32 = 8,
    GV_I32_ALT = 9,
    GV_U32_ALT = 10,
    GV_INDEX = 11,
    GV_INDEX_ALT = 12,
};
constexpr int GV_COUNT = 13;

// Style word: marker kind in the low three bits; lines when the word is above 7.
enum GraphStyle {
    GM_PIXEL = 0,
    GM_CIRCLE = 1,
    GM_SQUARE = 2,
    GM_DIAMOND = 3,
    GM_CROSS = 4,
    GS_LINES = 8,
};

// Reads element `index` (counted in elements of its type) as a double.
using ValueGetter = double (*)(const void* pData, int index);
using ValueTransform = double (*)(double);
// Draws one marker centred on the pixel, in the selected pen and brush.
using MarkerProc = void (*)(CDC* pDC, int x, int y);
// 1 when the chart's current segment crosses the boundary line at `value`
// inside the other axis's range; the crossing is left in m_dCutX, m_dCutY.
using CrossProc = int (*)(CGraph* pGraph, double value);
// Called by Draw once the axes are laid out and before any series is
// plotted: the scales are in place, so a caller can fit its series to the
// pixels they will take.
using BeforePlotProc = void (*)(CGraph* pGraph, void* pContext);
struct AxisTicks;
// Gives the x axis's ticks in [lower, upper] in place of decimal steps (see
// AxisTicks::given); pixels is about the axis's length. False when the
// range takes no ticks at all.
using TickProc = bool (*)(void* pContext, double lower, double upper, int pixels, AxisTicks& ticks);

double GetF32(const void* pData, int index);
double GetF64(const void* pData, int index);
double GetI8(const void* pData, int index);
double GetU8(const void* pData, int index);
double GetI16(const void* pData, int index);
double GetU16(const void* pData, int index);
double GetI32(const void* pData, int index);
double GetU32(const void* pData, int index);
double GetIndex(const void* pData, int index);
double IdentityTransform(double value);

struct GraphSeries {
    int nPoints;
    const void* pXData;
    const void* pYData;
    int nStyle;
    ValueGetter pfnGetX;
    ValueGetter pfnGetY;
    int nXStride;
    int nYStride;
    ValueTransform pfnTransformX;
    ValueTransform pfnTransformY;
};

// Marker size unit in pixels, set by every Draw (1, or 4 on placements at
// least 1000 pixels wide); the marker routines read it.
extern int g_nMarkerUnit;
// Coordinate differences at most this large count as zero when a segment is clipped.
constexpr double CLIP_EPSILON = 1e-200;

void MarkPixel(CDC* pDC, int x, int y);
void MarkCircle(CDC* pDC, int x, int y);
void MarkSquare(CDC* pDC, int x, int y);
void MarkDiamond(CDC* pDC, int x, int y);
void MarkCross(CDC* pDC, int x, int y);

int CrossNever(CGraph* pGraph, double value);
int CrossXLevel(CGraph* pGraph, double value);
int CrossYPlumb(CGraph* pGraph, double value);
int CrossXSloped(CGraph* pGraph, double value);
int CrossYSloped(CGraph* pGraph, double value);

class CGraph {
public:
    static constexpr int kMaxSeries = 10;

    CGraph(CDC* pDC, const RECT& rcArea);

    void Reset();
    void SetTitles(const std::string& strXTitle, const std::string& strYTitle);
    // Appends a series; a full table or an out-of-range type code is taken
    // silently (the latter reads unsigned bytes). Null transforms mean identity.
    void AddSeries(int nPoints, const void* pXData, const void* pYData, int nStyle, int nXType,
                   int nYType, int nXStride, int nYStride, ValueTransform pfnTransformX = nullptr,
                   ValueTransform pfnTransformY = nullptr);

    // 1 when the series were plotted; 0 when there was nothing to draw or
    // only the background could be painted.
    int Draw();
    // Lays out and draws frame, ticks, labels and titles; 0 when the data
    // area is too small or the ranges cannot be laid out: no ticks, or a
    // range too narrow for its pixels (the scale would be infinite). Nothing
    // is drawn then.
    int DrawAxes();
    // Chooses the ticks of one axis (120 'x' or 121 'y'), widens the range to
    // them and returns the room its labels need; -1 when the range admits no
    // ticks (not finite, empty or reversed, too narrow for its magnitude, or
    // so wide that the range widened to its ticks would span more than a
    // double holds).
    int CalcTicks(int nAxis, int nMinIntervals, double& dLower, double& dUpper, double& dFirst,
                  double& dLast, double& dStep);
    // 1 when something is to be drawn up to (m_nPixX, m_nPixY).
    int ClipSegment(int bLines);

    // Value to pixel, truncating toward zero. Results are held within
    // +-kPixelLimit; a value that is not a number maps to -kPixelLimit.
    // Inline: a long run's reduction asks for every sample's column.
    int XToPixel(double x) const { return ClampPixel((x - m_dXMin) * m_dXScale + m_nXOrg); }
    int YToPixel(double y) const { return ClampPixel(m_nYOrg - (y - m_dYMin) * m_dYScale); }
    static constexpr int kPixelLimit = 1 << 28;
    static int ClampPixel(double v)
    {
        if (std::isnan(v))
            return -kPixelLimit;
        if (v < -kPixelLimit)
            return -kPixelLimit;
        if (v > kPixelLimit)
            return kPixelLimit;
        return static_cast<int>(v);
    }

    // Point i of a series, through its getters and transforms.
    static double PointX(const GraphSeries& s, int i);
    static double PointY(const GraphSeries& s, int i);

    CDC* m_pDC;
    MarkerProc m_pfnMarker = nullptr;
    RECT m_rcArea;
    double m_dScale;
    std::string m_strXTitle;
    std::string m_strYTitle;
    int m_nXGapDiv;
    int m_nYGapDiv;
    int m_nSeries;
    GraphSeries m_series[kMaxSeries] = {};
    int m_bDrawn;
    int m_bFixedRange = 0;
    BeforePlotProc m_pfnBeforePlot = nullptr;
    void* m_pBeforePlotContext = nullptr;
    TickProc m_pfnXTicks = nullptr;
    void* m_pXTicksContext = nullptr;
    // Text and marker scale; 0 keeps the live chart's rule (4 on placements
    // at least 1000 pixels wide, else 1), which suits no other picture.
    double m_dTextScale = 0;
    // Set by DrawAxes when two tick labels of one axis touch or overlap.
    int m_bLabelsOverlap = 0;
    CrossProc m_pfnCrossX = nullptr;
    CrossProc m_pfnCrossY = nullptr;
    ValueGetter m_pfnGetValue[GV_COUNT];
    double m_dXMin, m_dXMax;
    double m_dYMin, m_dYMax;
    double m_dXScale = 0.0, m_dYScale = 0.0;
    int m_nPixX = 0, m_nPixY = 0;
    int m_nXOrg = 0, m_nYOrg = 0;
    double m_dPrevX = 0.0, m_dPrevY = 0.0;
    double m_dCutX = 0.0, m_dCutY = 0.0;
    double m_dSlope = 0.0;
    double m_dCurX = 0.0, m_dCurY = 0.0;
    int m_bPrevIn = 0, m_bCurIn = 0;
    RECT m_rcPlot;
    COLORREF m_crFore;
    COLORREF m_crBrush;
    COLORREF m_crBack;

private:
    void TakeRangesFromData();
    void PlotSeries(const GraphSeries& s);
    bool IsInside(double x, double y) const;
    bool AreaFits() const;
    // ClipSegment's parts. The crossing routines for the segment from the
    // previous point to the current one; false when it has no length.
    bool ChooseCrossings();
    // A segment with an end outside the area: moves to where it enters and
    // puts (m_nPixX, m_nPixY) where it leaves; 1 when a part of it is inside.
    int CutAtBoundaries();
};

// Draws the next charts over these ranges instead of the data's, clipping
// what lies outside. AddSeries goes back to the data's ranges, so this comes
// after the last AddSeries.
void SetFixedRanges(CGraph& graph, double xMin, double xMax, double yMin, double yMax);

// Widens [lower, upper] to take in a finite value; the first one found
// (have false until then) sets both ends. How Draw ranges a chart's data.
// Inline: a long run's picture ranges millions of values.
inline void TakeIntoRange(double v, bool& have, double& lower, double& upper)
{
    if (!std::isfinite(v))
        return;
    if (!have) {
        lower = upper = v;
        have = true;
    } else if (v < lower) {
        lower = v;
    } else if (v > upper) {
        upper = v;
    }
}

// Double to int, truncating toward zero; held within the int range and 0
// for a value that is not a number. Every conversion of a computed pixel
// goes through it.
int TruncToInt(double v);

} // namespace vesk
