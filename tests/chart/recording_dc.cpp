/*
 * Turns each drawing call into one line of text, so a test can compare what a chart drew without
 * any pixels. The hooks overridden here format their arguments and append to one shared log, which
 * keeps the order of the calls. Text measuring logs nothing by itself; it answers from the width
 * table or the fixed character width, and text drawn into a box takes its height from that same
 * measure.
 */
#include "tests/chart/recording_dc.h"

#include <cstdio>

namespace vesk::test {

namespace {

// The arguments go through C varargs, so strings must come as char pointers, not std::string. An
// entry longer than 255 characters is cut there.
std::string Format(const char* fmt, auto... args)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

} // namespace

// Matches at position 0 only, so a prefix with its bracket, such as "LineTo(", picks one kind of
// call. An empty prefix returns the whole log.
std::vector<std::string> CRecordingDC::Calls(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& entry : log)
        if (entry.rfind(prefix, 0) == 0)
            out.push_back(entry);
    return out;
}

void CRecordingDC::OnSelectFont(const CFont& font)
{
    // The stock font is known by its address, not its description: another font with equal fields
    // is logged in full.
    if (&font == m_pStockFont) {
        log.push_back("SelectFont(stock)");
        return;
    }
    const LOGFONT& lf = font.GetLogFont();
    log.push_back(Format("SelectFont(%s,%d,%d)", lf.lfFaceName, lf.lfHeight, lf.lfEscapement));
}

void CRecordingDC::OnSelectPen(const CPen& pen) { log.push_back(Format("SelectPen(%06x)", pen.GetColor())); }
void CRecordingDC::OnSelectBrush(const CBrush& brush) { log.push_back(Format("SelectBrush(%06x)", brush.GetColor())); }
void CRecordingDC::OnSetBkColor(COLORREF cr) { log.push_back(Format("SetBkColor(%06x)", cr)); }
void CRecordingDC::OnSetTextColor(COLORREF cr) { log.push_back(Format("SetTextColor(%06x)", cr)); }
void CRecordingDC::OnSetBkMode(int nMode) { log.push_back(Format("SetBkMode(%d)", nMode)); }
void CRecordingDC::OnMoveTo(POINT pt) { log.push_back(Format("MoveTo(%d,%d)", pt.x, pt.y)); }
void CRecordingDC::OnLineTo(POINT, POINT to) { log.push_back(Format("LineTo(%d,%d)", to.x, to.y)); }

void CRecordingDC::OnRectangle(const RECT& rc)
{
    log.push_back(Format("Rectangle(%d,%d,%d,%d)", rc.left, rc.top, rc.right, rc.bottom));
}

void CRecordingDC::OnEllipse(const RECT& rc)
{
    log.push_back(Format("Ellipse(%d,%d,%d,%d)", rc.left, rc.top, rc.right, rc.bottom));
}

void CRecordingDC::OnSetPixel(int x, int y, COLORREF cr) { log.push_back(Format("SetPixel(%d,%d,%06x)", x, y, cr)); }

void CRecordingDC::OnPaintRgn(const RECT& rc)
{
    log.push_back(Format("PaintRgn(%d,%d,%d,%d)", rc.left, rc.top, rc.right, rc.bottom));
}

void CRecordingDC::OnTextOut(int x, int y, std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    log.push_back(Format("TextOut(%d,%d,%.*s)", x, y, static_cast<int>(text.size()), text.data()));
}

SIZE CRecordingDC::OnGetTextExtent(std::string_view text)
{
    const auto it = widths.find(std::string(text));
    // With the default width of 6, "Time" measures 4 x 6 = 24 unless the table has an entry for
    // exactly that text.
    const int cx = it != widths.end() ? it->second : static_cast<int>(text.size()) * m_nCharWidth;
    return SIZE{cx, GetCurrentFont()->GetLogFont().lfHeight};
}

int CRecordingDC::OnDrawText(std::string_view text, const RECT& rc, unsigned nFormat)
{
    log.push_back(Format("DrawText(%.*s,%d,%d,%d,%d,%#x)", static_cast<int>(text.size()), text.data(), rc.left,
                         rc.top, rc.right, rc.bottom, nFormat));
    return OnGetTextExtent(text).cy;
}

} // namespace vesk::test
