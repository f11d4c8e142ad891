#pragma once
// A surface that draws nothing and writes every call into a log, with fixed
// text measures: a text is (characters x char width) wide, unless a width is
// given for it, and as tall as the selected font's cell.
#include "chart/dc.h"

#include <map>
#include <string>
#include <vector>

namespace vesk::test {

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int nCharWidth = 6) : m_nCharWidth(nCharWidth), m_pStockFont(GetCurrentFont()) {}

    std::vector<std::string> log;
    std::map<std::string, int> widths; // text -> width, overriding the char width

    // Entries of the log that start with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const;
    bool IsStockFont() const { return GetCurrentFont() == m_pStockFont; }

protected:
    void OnSelectFont(const CFont& font) override;
    void OnSelectPen(const CPen& pen) override;
    void OnSelectBrush(const CBrush& brush) override;
    void OnSetBkColor(COLORREF cr) override;
    void OnSetTextColor(COLORREF cr) override;
    void OnSetBkMode(int nMode) override;
    void OnMoveTo(POINT pt) override;
    void OnLineTo(POINT from, POINT to) override;
    void OnRectangle(const RECT& rc) override;
    void OnEllipse(const RECT& rc) override;
    void OnSetPixel(int x, int y, COLORREF cr) override;
    void OnPaintRgn(const RECT& rc) override;
    void OnTextOut(int x, int y, std::string_view text) override;
    SIZE OnGetTextExtent(std::string_view text) override;
    int OnDrawText(std::string_view text, const RECT& rc, unsigned nFormat) override;

private:
    int m_nCharWidth;
    const CFont* m_pStockFont;
};

} // namespace vesk::test
