#pragma once
// Plain drawing types and drawing objects in the shape the chart and the view
// were laid out for: colours 0x00BBGGRR, integer pixel rectangles with
// exclusive right and bottom, fonts described by a LOGFONT record.
#include <cstdint>

namespace vesk {

using COLORREF = std::uint32_t;

// Red, green and blue (0 to 255 each) as 0x00BBGGRR.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF cr) { return static_cast<int>(cr & 0xFF); }
constexpr int GetGValue(COLORREF cr) { return static_cast<int>((cr >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF cr) { return static_cast<int>((cr >> 16) & 0xFF); }

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are exclusive.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

constexpr int LF_FACESIZE = 32;

// Font request. A positive lfHeight is the cell height in pixels, a negative
// one the character height; lfEscapement is in tenths of a degree,
// counter-clockwise (900: the text reads upward).
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t OUT_STROKE_PRECIS = 3;
constexpr std::uint8_t CLIP_STROKE_PRECIS = 2;
constexpr std::uint8_t DRAFT_QUALITY = 1;
constexpr std::uint8_t DEFAULT_PITCH = 0;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_SWISS = 0x20;

// The normal-weight draft stroke font that the chart and the view draw with:
// cell height in pixels, escapement in tenths of a degree, a family and a face.
inline LOGFONT StrokeFont(int height, int escapement, std::uint8_t family, const char* face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | family;
    for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

constexpr int PS_SOLID = 0;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText flags.
constexpr unsigned DT_LEFT = 0x00;
constexpr unsigned DT_CENTER = 0x01;
constexpr unsigned DT_RIGHT = 0x02;
constexpr unsigned DT_VCENTER = 0x04;
constexpr unsigned DT_BOTTOM = 0x08;
constexpr unsigned DT_SINGLELINE = 0x20;

// A drawing object is made by its Create operation, selected into a surface,
// used, selected out again and released with DeleteObject (SelectedObject in
// selected_object.h does the last three for a scope). Objects hold only
// their description; each surface realises them in its own way.
class CGdiObject {
public:
    // 1 when the object existed and is now released, 0 when there was nothing to release.
    int DeleteObject();
    bool IsCreated() const { return m_bCreated; }

protected:
    bool m_bCreated = false;
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    explicit CFont(const LOGFONT& lf) { CreateFontIndirect(&lf); }
    // 1 on success; fails (0) on a null record or an object already made.
    int CreateFontIndirect(const LOGFONT* plf);
    const LOGFONT& GetLogFont() const { return m_lf; }

private:
    LOGFONT m_lf;
};

// Solid pens are all there is; every width draws one pixel wide.
class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nStyle, int nWidth, COLORREF cr) { CreatePen(nStyle, nWidth, cr); }
    int CreatePen(int nStyle, int nWidth, COLORREF cr);
    COLORREF GetColor() const { return m_cr; }
    int GetWidth() const { return m_nWidth; }

private:
    COLORREF m_cr = 0;
    int m_nWidth = 1;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF cr) { CreateSolidBrush(cr); }
    int CreateSolidBrush(COLORREF cr);
    COLORREF GetColor() const { return m_cr; }

private:
    COLORREF m_cr = 0xFFFFFF;
};

// A rectangular region; right and bottom are exclusive.
class CRgn : public CGdiObject {
public:
    int CreateRectRgn(int left, int top, int right, int bottom);
    const RECT& GetRect() const { return m_rc; }

private:
    RECT m_rc;
};

} // namespace vesk
