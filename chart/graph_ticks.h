#pragma once
// What tick choice (graph_ticks.cpp) shares with the axes' layout
// (graph_layout.cpp), which chooses the ticks through CGraph::CalcTicks and
// draws them.
#include <string>
#include <vector>

namespace vesk {

class CGraph;

// Axis codes of CGraph::CalcTicks.
constexpr int kAxisX = 120; // 'x'
constexpr int kAxisY = 121; // 'y'
// A normal axis takes about ten steps in any of its loops; more means the
// step no longer moves the doubles it is added to.
constexpr int kMaxTickSteps = 64;
// Placements beyond this many pixels from the origin are not laid out, so
// that no layout sum can leave the int range.
constexpr int kMaxChartCoord = 1 << 24;

// Both ends equal, or too close for their magnitude: opens the range up
// around them so that ticks can be chosen. DrawAxes does this to both
// ranges before choosing their ticks; other ranges are left as they are.
void WidenEmptyRange(double& lower, double& upper);

// The label of the tick at t, "%g" with the given significant digits. A tick
// that sums to a residue within tol of zero is labelled 0.
std::string TickLabel(double t, double tol, int precision = 6);

// One axis's ticks and their labels, first to last. The labels are made once
// and serve both the room they take and their drawing. They are "%g" (six
// digits) unless two would read alike: then the axis's labels all get the
// fewest further digits that tell them apart.
struct AxisTicks {
    double first = 0;
    double last = 0;
    double step = 0;
    int precision = 6;
    std::vector<std::string> labels;
    // Ticks given by the caller (CGraph::m_pfnXTicks): at their own values,
    // one label each, and first, last and step unused. Clock time falls on
    // uneven steps (days of 23 or 25 hours), which no single step can say.
    bool given = false;
    std::vector<double> at;
};

// CGraph::CalcTicks, also handing out the labels it measured.
int ChooseTicks(CGraph& g, int nAxis, int nMinIntervals, double& dLower, double& dUpper, AxisTicks& ticks);

// The x ticks from the chart's m_pfnXTicks over its x range, which stays as
// it is; the room their labels need, or -1 when the range takes none.
int ChooseGivenXTicks(CGraph& g, AxisTicks& ticks);

} // namespace vesk
