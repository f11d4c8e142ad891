// The scope guard for selected objects: what it selects, what it puts back
// and when it releases its object.
#include "tests/chart/recording_dc.h"
#include "chart/selected_object.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Records, at every font selection, whether the guarded font is still made:
// the old font must come back while the guarded one still exists.
class WatchingDC : public CRecordingDC {
public:
    const CFont* watched = nullptr;

protected:
    void OnSelectFont(const CFont& font) override
    {
        CRecordingDC::OnSelectFont(font);
        log.push_back(watched->IsCreated() ? "made" : "released");
    }
};

TEST(SelectedObject, SelectsForItsScopeThenRestoresBeforeReleasing)
{
    WatchingDC dc;
    CFont font(StrokeFont(12, 0, FF_SWISS, "Swiss"));
    dc.watched = &font;
    {
        const SelectedObject selected(dc, font);
        EXPECT_EQ(dc.GetCurrentFont(), &font);
    }
    EXPECT_TRUE(dc.IsStockFont());
    EXPECT_FALSE(font.IsCreated());
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SelectFont(Swiss,12,0)", "made", "SelectFont(stock)", "made"}));
}

// Pen and brush guarded in one scope come back in the reverse order.
TEST(SelectedObject, NestedGuardsRestoreInReverse)
{
    CRecordingDC dc;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    {
        const SelectedObject selectedPen(dc, pen);
        const SelectedObject selectedBrush(dc, brush);
    }
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SelectPen(0000ff)", "SelectBrush(ff0000)", "SelectBrush(ffffff)",
                                                 "SelectPen(000000)"}));
    EXPECT_FALSE(pen.IsCreated());
    EXPECT_FALSE(brush.IsCreated());
}

// An object never made is not selected, so nothing is put back either.
TEST(SelectedObject, UnmadeObjectChangesNothing)
{
    CRecordingDC dc;
    CFont unmade;
    {
        const SelectedObject selected(dc, unmade);
    }
    EXPECT_TRUE(dc.IsStockFont());
    EXPECT_TRUE(dc.log.empty());
}

} // namespace
