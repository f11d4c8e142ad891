#pragma once
// What tick choice (graph_ticks.cpp) shares with the axes' layout
// (graph_layout.cpp), which chooses the ticks through CGraph::CalcTicks and
// draws them.
#include <string>

namespace vesk {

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

// The label of the tick at t. A tick that sums to a residue within tol of
// zero is labelled 0.
std::string TickLabel(double t, double tol);

} // namespace vesk
