#pragma once
// The drawing surface that the chart and the view draw through. CDC keeps the
// state (selected objects, colours, background mode, current position) and
// the selection convention; a derived surface does the drawing and the text
// measuring in its protected hooks. CImageDC (image_dc.h) draws into a QImage;
// tests put recording surfaces in its place.
#include "chart/gdi.h"

#include <string_view>

namespace vesk {

class CDC {
public:
    CDC();
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes the object current and returns the one it replaces, which the
    // caller selects back before releasing its own. A null or unmade object
    // changes nothing and returns null. A fresh surface holds its own stock
    // font (16-pixel "Swiss", bold), a black pen and a white brush.
    CFont* SelectObject(CFont* pFont);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* GetCurrentFont() const { return m_pFont; }
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }

    // Each returns the previous setting. Defaults: white background, black
    // text, OPAQUE (text cells filled with the background colour).
    COLORREF SetBkColor(COLORREF cr);
    COLORREF SetTextColor(COLORREF cr);
    int SetBkMode(int nMode);
    COLORREF GetBkColor() const { return m_crBk; }
    COLORREF GetTextColor() const { return m_crText; }
    int GetBkMode() const { return m_nBkMode; }

    // Sets the current position, draws nothing; returns the old position.
    POINT MoveTo(int x, int y);
    // Line in the pen from the current position up to, not including, (x, y),
    // which becomes the current position.
    int LineTo(int x, int y);
    POINT GetCurrentPosition() const { return m_ptCur; }

    // Outline in the pen, inside filled with the brush; right and bottom are
    // exclusive, so the outline covers columns left..right-1 and rows top..bottom-1.
    // An empty box (right <= left or bottom <= top) draws nothing.
    int Rectangle(int left, int top, int right, int bottom);
    int Ellipse(int left, int top, int right, int bottom);
    // Returns the colour set.
    COLORREF SetPixel(int x, int y, COLORREF cr);
    // Fills the region with the selected brush.
    int PaintRgn(const CRgn* pRgn);

    // Text in the selected font and text colour, (x, y) being the top-left of
    // the text cell; with a rotated font the cell turns about (x, y).
    // nCount -1 means up to the terminating zero.
    int TextOut(int x, int y, const char* pText, int nCount);
    int TextOut(int x, int y, std::string_view text);
    // One line placed in the rectangle by DT_CENTER / DT_RIGHT and, with
    // DT_SINGLELINE, DT_VCENTER / DT_BOTTOM. Text is not clipped to the
    // rectangle. Returns the text height.
    int DrawText(const char* pText, int nCount, RECT* pRect, unsigned nFormat);
    // Width along the baseline and cell height, in the selected font.
    SIZE GetTextExtent(const char* pText, int nCount);
    SIZE GetTextExtent(std::string_view text);

protected:
    // State hooks: called after the base class has recorded the change.
    virtual void OnSelectFont(const CFont& font) { (void)font; }
    virtual void OnSelectPen(const CPen& pen) { (void)pen; }
    virtual void OnSelectBrush(const CBrush& brush) { (void)brush; }
    virtual void OnSetBkColor(COLORREF cr) { (void)cr; }
    virtual void OnSetTextColor(COLORREF cr) { (void)cr; }
    virtual void OnSetBkMode(int nMode) { (void)nMode; }
    virtual void OnMoveTo(POINT pt) { (void)pt; }

    // Drawing hooks. Colours are those of the selected objects.
    virtual void OnLineTo(POINT from, POINT to) = 0;
    virtual void OnRectangle(const RECT& rc) = 0;
    virtual void OnEllipse(const RECT& rc) = 0;
    virtual void OnSetPixel(int x, int y, COLORREF cr) = 0;
    virtual void OnPaintRgn(const RECT& rc) = 0;
    virtual void OnTextOut(int x, int y, std::string_view text) = 0;
    virtual SIZE OnGetTextExtent(std::string_view text) = 0;
    // Places the line with OnGetTextExtent and draws it with OnTextOut.
    virtual int OnDrawText(std::string_view text, const RECT& rc, unsigned nFormat);

private:
    static std::string_view MakeView(const char* pText, int nCount);

    CFont m_stockFont;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CFont* m_pFont;
    CPen* m_pPen;
    CBrush* m_pBrush;
    COLORREF m_crBk = 0xFFFFFF;
    COLORREF m_crText = 0;
    int m_nBkMode = OPAQUE;
    POINT m_ptCur;
};

} // namespace vesk
