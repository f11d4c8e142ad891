/*
 * Each drawing hook of the base class appends one line of text to a shared list, in call order,
 * and draws nothing. Tests compare those lines or count them by their beginning, so the exact
 * spelling of a line matters to them.
 */
#pragma once
// A drawing surface that writes down what is drawn on it, with fixed text
// measures, so a paint can be checked call by call.
#include "dc.h"

#include <string>
#include <vector>

namespace vesk::test {

class RecordingDC final : public CDC {
public:
    std::vector<std::string> calls;

    // Matches only at the start of a line, so "LineTo" counts every line drawn and "LineTo 0,0,"
    // only those from the origin.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }

protected:
    void OnLineTo(POINT a, POINT b) override { Log("LineTo", a.x, a.y, b.x, b.y); }
    void OnRectangle(const RECT& r) override { Log("Rectangle", r.left, r.top, r.right, r.bottom); }
    void OnEllipse(const RECT& r) override { Log("Ellipse", r.left, r.top, r.right, r.bottom); }
    // The colour is not recorded; the two zeros only fill the four-number form.
    void OnSetPixel(int x, int y, COLORREF) override { Log("SetPixel", x, y, 0, 0); }
    void OnPaintRgn(const RECT& r) override { Log("PaintRgn", r.left, r.top, r.right, r.bottom); }
    // Font height and face go after the text, so a current font must be selected.
    void OnTextOut(int x, int y, std::string_view text) override
    {
        calls.push_back("TextOut " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::string(text) + " h" + std::to_string(GetCurrentFont()->GetLogFont().lfHeight) +
                        " " + GetCurrentFont()->GetLogFont().lfFaceName);
    }
    SIZE OnGetTextExtent(std::string_view text) override
    {
        const int h = GetCurrentFont()->GetLogFont().lfHeight;
        // Eight units a byte whatever the font, so "abc" is 24 wide; a zero or negative font
        // height measures as 16.
        return {static_cast<int>(text.size()) * 8, h > 0 ? h : 16};
    }

private:
    void Log(const char* what, int a, int b, int c, int d)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b) + "," +
                        std::to_string(c) + "," + std::to_string(d));
    }
};

} // namespace vesk::test
