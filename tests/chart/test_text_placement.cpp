// Where DrawText puts one line in its rectangle: the base surface's placement,
// seen through the recorded TextOut, with a fixed text width and the stock
// font's 16-pixel cell. The spare room is halved with C++ division, which
// truncates toward zero: an odd room of 61 pixels gives 30, one of -3 (a text
// wider than its rectangle) gives -1.
#include "tests/support/row_name.h"
#include "tests/chart/recording_dc.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

// The recording surface with the base class's placement in place of its own
// DrawText entry, so that the log holds where the line landed.
class PlacingDC : public CRecordingDC {
protected:
    int OnDrawText(std::string_view text, const RECT& rc, unsigned nFormat) override
    {
        return CDC::OnDrawText(text, rc, nFormat);
    }
};

using Log = std::vector<std::string>;

struct PlacementCase {
    const char* name;
    RECT rc;
    int width; // of the text, in pixels; the cell is 16 pixels tall
    unsigned flags;
    Log calls;
};

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, LandsWhereTheFlagsPutIt)
{
    const PlacementCase& c = GetParam();
    PlacingDC dc;
    dc.widths["Time [s]"] = c.width;
    RECT rc = c.rc;
    EXPECT_EQ(dc.DrawText("Time [s]", -1, &rc, c.flags), 16) << "the cell height, drawn or not";
    EXPECT_EQ(dc.log, c.calls);
}

constexpr unsigned kTitle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

INSTANTIATE_TEST_SUITE_P(Rooms, TextPlacement, ::testing::Values(
    // Left and top unless asked otherwise; vertical flags need DT_SINGLELINE.
    PlacementCase{"left_top_default", {10, 20, 110, 70}, 40, 0, {"TextOut(10,20,Time [s])"}},
    PlacementCase{"vcentre_without_singleline_stays_on_top", {10, 20, 110, 57}, 40, DT_VCENTER,
                  {"TextOut(10,20,Time [s])"}},
    PlacementCase{"bottom_without_singleline_stays_on_top", {10, 20, 110, 57}, 40, DT_BOTTOM,
                  {"TextOut(10,20,Time [s])"}},
    // Horizontal: room = width - text width.
    PlacementCase{"centre_even_room", {0, 0, 100, 16}, 40, DT_CENTER, {"TextOut(30,0,Time [s])"}},
    PlacementCase{"centre_odd_room_rounds_down", {0, 0, 101, 16}, 40, DT_CENTER, {"TextOut(30,0,Time [s])"}},
    PlacementCase{"centre_odd_room_from_column_7", {7, 0, 108, 16}, 40, DT_CENTER, {"TextOut(37,0,Time [s])"}},
    PlacementCase{"centre_odd_room_left_of_origin", {-50, 0, -9, 16}, 20, DT_CENTER,
                  {"TextOut(-40,0,Time [s])"}},
    PlacementCase{"centre_wider_text_even_room", {10, 0, 50, 16}, 44, DT_CENTER, {"TextOut(8,0,Time [s])"}},
    PlacementCase{"centre_wider_text_odd_room_toward_zero", {10, 0, 50, 16}, 43, DT_CENTER,
                  {"TextOut(9,0,Time [s])"}},
    PlacementCase{"centre_wider_text_room_minus_one_stays", {10, 0, 50, 16}, 41, DT_CENTER,
                  {"TextOut(10,0,Time [s])"}},
    PlacementCase{"centre_wins_over_right", {0, 0, 101, 16}, 40, DT_CENTER | DT_RIGHT,
                  {"TextOut(30,0,Time [s])"}},
    PlacementCase{"right_odd_room", {10, 0, 110, 16}, 43, DT_RIGHT, {"TextOut(67,0,Time [s])"}},
    PlacementCase{"right_wider_text_starts_left_of_rect", {10, 0, 50, 16}, 43, DT_RIGHT,
                  {"TextOut(7,0,Time [s])"}},
    // Vertical: vroom = height - 16.
    PlacementCase{"vcentre_even_vroom", {0, 20, 40, 56}, 40, DT_VCENTER | DT_SINGLELINE,
                  {"TextOut(0,30,Time [s])"}},
    PlacementCase{"vcentre_odd_vroom_rounds_down", {0, 20, 40, 57}, 40, DT_VCENTER | DT_SINGLELINE,
                  {"TextOut(0,30,Time [s])"}},
    PlacementCase{"vcentre_short_rect_odd_vroom_toward_zero", {0, 20, 40, 33}, 40, DT_VCENTER | DT_SINGLELINE,
                  {"TextOut(0,19,Time [s])"}},
    PlacementCase{"bottom_odd_vroom", {0, 20, 40, 57}, 40, DT_BOTTOM | DT_SINGLELINE, {"TextOut(0,41,Time [s])"}},
    PlacementCase{"vcentre_wins_over_bottom", {0, 20, 40, 57}, 40, DT_VCENTER | DT_BOTTOM | DT_SINGLELINE,
                  {"TextOut(0,30,Time [s])"}},
    // The x title's flags in the view's placement below a frame ending at row 453.
    PlacementCase{"title_both_odd", {51, 465, 640, 480}, 48, kTitle, {"TextOut(321,465,Time [s])"}},
    PlacementCase{"title_both_odd_above_origin", {-101, -61, -2, -8}, 48, kTitle,
                  {"TextOut(-76,-43,Time [s])"}},
    // In 64 bits: the whole int span is an odd room of 2^32 - 3 pixels.
    PlacementCase{"centre_across_the_whole_int_span", {INT_MIN, 0, INT_MAX, 16}, 2, DT_CENTER,
                  {"TextOut(-2,0,Time [s])"}},
    PlacementCase{"right_below_int_min_draws_nothing", {INT_MIN, 0, INT_MIN + 10, 16}, 20, DT_RIGHT, {}}),
    vesk::test::RowName());

} // namespace
