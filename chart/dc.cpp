/*
 * Keeps a drawing context's state (selected font, pen and brush, colours, background mode, current
 * point) and hands each change and each drawing call to an On... hook. Arguments are checked or
 * normalised first, so the hooks get created objects, 24-bit colours and text as string views. The
 * state setters return the previous value, with which a caller can restore it.
 */
#include "chart/dc.h"

#include <cstring>

namespace vesk {

namespace {

LOGFONT StockFont()
{
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Swiss");
    return lf;
}

} // namespace

CDC::CDC()
{
    // The stock objects are selected by setting the pointers directly, so no OnSelect hook is
    // called during construction.
    const LOGFONT lf = StockFont();
    m_stockFont.CreateFontIndirect(&lf);
    m_stockPen.CreatePen(PS_SOLID, 1, 0);
    m_stockBrush.CreateSolidBrush(0xFFFFFF);
    m_pFont = &m_stockFont;
    m_pPen = &m_stockPen;
    m_pBrush = &m_stockBrush;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    // A null or uncreated font leaves the selection as it was. An accepted one is kept by address,
    // so it must outlive its time as the selected font; the pen and brush overloads work alike.
    if (pFont == nullptr || !pFont->IsCreated())
        return nullptr;
    CFont* pOld = m_pFont;
    m_pFont = pFont;
    OnSelectFont(*pFont);
    return pOld;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (pPen == nullptr || !pPen->IsCreated())
        return nullptr;
    CPen* pOld = m_pPen;
    m_pPen = pPen;
    OnSelectPen(*pPen);
    return pOld;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == nullptr || !pBrush->IsCreated())
        return nullptr;
    CBrush* pOld = m_pBrush;
    m_pBrush = pBrush;
    OnSelectBrush(*pBrush);
    return pOld;
}

COLORREF CDC::SetBkColor(COLORREF cr)
{
    const COLORREF old = m_crBk;
    // Only the low 24 bits are kept: 0xFF123456 is stored and passed on as 0x123456.
    m_crBk = cr & 0xFFFFFF;
    OnSetBkColor(m_crBk);
    return old;
}

COLORREF CDC::SetTextColor(COLORREF cr)
{
    const COLORREF old = m_crText;
    m_crText = cr & 0xFFFFFF;
    OnSetTextColor(m_crText);
    return old;
}

int CDC::SetBkMode(int nMode)
{
    const int old = m_nBkMode;
    // Any value other than TRANSPARENT selects OPAQUE.
    m_nBkMode = nMode == TRANSPARENT ? TRANSPARENT : OPAQUE;
    OnSetBkMode(m_nBkMode);
    return old;
}

POINT CDC::MoveTo(int x, int y)
{
    const POINT old = m_ptCur;
    m_ptCur = POINT{x, y};
    OnMoveTo(m_ptCur);
    return old;
}

int CDC::LineTo(int x, int y)
{
    const POINT to{x, y};
    // The hook gets both ends before the current point moves on, so successive calls draw a
    // connected line.
    OnLineTo(m_ptCur, to);
    m_ptCur = to;
    return 1;
}

int CDC::Rectangle(int left, int top, int right, int bottom)
{
    OnRectangle(RECT{left, top, right, bottom});
    return 1;
}

int CDC::Ellipse(int left, int top, int right, int bottom)
{
    OnEllipse(RECT{left, top, right, bottom});
    return 1;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF cr)
{
    cr &= 0xFFFFFF;
    OnSetPixel(x, y, cr);
    return cr;
}

int CDC::PaintRgn(const CRgn* pRgn)
{
    if (pRgn == nullptr || !pRgn->IsCreated())
        return 0;
    OnPaintRgn(pRgn->GetRect());
    return 1;
}

std::string_view CDC::MakeView(const char* pText, int nCount)
{
    if (pText == nullptr)
        return {};
    // A negative count means the text runs to its terminating null. Otherwise pText must hold at
    // least nCount chars, and the view borrows them without a copy.
    if (nCount < 0)
        return std::string_view(pText);
    return std::string_view(pText, static_cast<std::size_t>(nCount));
}

int CDC::TextOut(int x, int y, const char* pText, int nCount)
{
    return TextOut(x, y, MakeView(pText, nCount));
}

int CDC::TextOut(int x, int y, std::string_view text)
{
    OnTextOut(x, y, text);
    return 1;
}

int CDC::DrawText(const char* pText, int nCount, RECT* pRect, unsigned nFormat)
{
    if (pRect == nullptr)
        return 0;
    return OnDrawText(MakeView(pText, nCount), *pRect, nFormat);
}

SIZE CDC::GetTextExtent(const char* pText, int nCount)
{
    return OnGetTextExtent(MakeView(pText, nCount));
}

SIZE CDC::GetTextExtent(std::string_view text)
{
    return OnGetTextExtent(text);
}

// Places the text by its measured extent and returns its height, whether or not it is drawn.
int CDC::OnDrawText(std::string_view text, const RECT& rc, unsigned nFormat)
{
    const SIZE ext = OnGetTextExtent(text);
    // Placement in 64 bits: rectangles near the int limits must not overflow.
    long long x = rc.left;
    long long y = rc.top;
    // For a rectangle from 10 to 110 and a text 40 wide, room is 60: centred text starts at 40,
    // right-aligned at 70. Text wider than the rectangle makes room negative and overhangs its
    // edges.
    const long long room = static_cast<long long>(rc.right) - rc.left - ext.cx;
    if (nFormat & DT_CENTER)
        x += room / 2;
    else if (nFormat & DT_RIGHT)
        x += room;
    // Vertical alignment counts only together with DT_SINGLELINE; other text starts at the top.
    if (nFormat & DT_SINGLELINE) {
        const long long vroom = static_cast<long long>(rc.bottom) - rc.top - ext.cy;
        if (nFormat & DT_VCENTER)
            y += vroom / 2;
        else if (nFormat & DT_BOTTOM)
            y += vroom;
    }
    // A start that no 32-bit int can hold is not drawn, since the casts below would change it.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return ext.cy;
    OnTextOut(static_cast<int>(x), static_cast<int>(y), text);
    return ext.cy;
}

} // namespace vesk
