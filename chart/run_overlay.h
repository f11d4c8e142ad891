#pragma once
// What a run was watched for, drawn on its whole-run chart under the
// samples: its limits as dashed lines, the spans out of limits and the
// silent spans shaded.
#include <optional>
#include <vector>

namespace vesk {

class CGraph;

struct RunOverlay {
    struct Span {
        double from = 0; // s since Start
        double to = 0;
        bool silent = false;
    };
    std::optional<double> low;
    std::optional<double> high;
    std::vector<Span> spans;

    bool Empty() const { return !low && !high && spans.empty(); }
};

inline constexpr unsigned kOutOfLimitsShade = 0xDCDCFF; // COLORREF (0x00BBGGRR): light red
inline constexpr unsigned kSilentShade = 0xE6E6E6;      // light grey
inline constexpr unsigned kLimitLineColour = 0x0000C8;  // red

// The limits widen the value range [low, high], so that a limit the
// values never reach is still on the chart.
void TakeLimitsIntoRange(const RunOverlay& overlay, bool& have, double& low, double& high);

// Draws the overlay into the graph's plot, once its axes are laid out.
// Shading keeps clear of the frame's tick marks; dashes are 6 pixels on
// and 4 off.
void DrawRunOverlay(CGraph& graph, const RunOverlay& overlay);

} // namespace vesk
