#pragma once
// Notes on the whole-run chart's timeline: a dashed line at each note's
// time with a small flag on top, and the note's text beside the flag where
// asked (a picture has no pointer to show it on).
#include <string>
#include <vector>

namespace vesk {

class CGraph;

struct ChartNote {
    double seconds = 0; // since Start, as the samples' times
    std::string text;
};

inline constexpr unsigned kNoteColour = 0xA05000; // COLORREF (0x00BBGGRR): blue

// The notes inside the chart's time range, over its data area; texts on
// three staggered rows below the top, so that close notes stay readable.
void DrawNoteMarkers(CGraph& g, const std::vector<ChartNote>& notes, bool withText);

// The note whose line is within reach pixels of column x on a chart whose
// time at column xOrg is xMin at xScale pixels a second; none: -1.
int NoteNearColumn(const std::vector<ChartNote>& notes, double xMin, double xScale, int xOrg, int x, int reach);

} // namespace vesk
