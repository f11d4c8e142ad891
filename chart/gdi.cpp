// Drawing objects: their Create operations and release. They hold only
// their description; the surfaces realise them.
#include "chart/gdi.h"

namespace vesk {

// Clears only the made mark: the description stays readable, a second call returns 0, and the
// object can then be made again.
int CGdiObject::DeleteObject()
{
    const bool wasCreated = m_bCreated;
    m_bCreated = false;
    return wasCreated ? 1 : 0;
}

int CFont::CreateFontIndirect(const LOGFONT* plf)
{
    if (plf == nullptr || m_bCreated)
        return 0;
    m_lf = *plf;
    // A name filling all 32 bytes is cut to its first 31, so it ends in a zero.
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_bCreated = true;
    return 1;
}

int CPen::CreatePen(int nStyle, int nWidth, COLORREF cr)
{
    if (m_bCreated || nStyle != PS_SOLID)
        return 0;
    // Drops the top byte: 0x120000FF is kept as 0x0000FF.
    m_cr = cr & 0xFFFFFF;
    m_nWidth = nWidth;
    m_bCreated = true;
    return 1;
}

int CBrush::CreateSolidBrush(COLORREF cr)
{
    if (m_bCreated)
        return 0;
    m_cr = cr & 0xFFFFFF;
    m_bCreated = true;
    return 1;
}

// Corners are kept as given, so an empty or inverted rectangle also returns 1.
int CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_bCreated)
        return 0;
    m_rc = RECT{left, top, right, bottom};
    m_bCreated = true;
    return 1;
}

} // namespace vesk
