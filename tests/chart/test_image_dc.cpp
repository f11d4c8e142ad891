// The QImage surface: which pixels lines, boxes and fills cover, fonts and text.
#include "chart/font_face.h"
#include "tests/support/row_name.h"
#include "chart/image_dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vesk;

namespace {

// Draws with CImageDC onto small white images and checks the pixels that come out. Expected
// results come from three sources: coordinates worked out by hand, the same picture drawn by
// QPainter, and the same drawing calls made on an image of another format. Blank makes the canvas,
// and SetPixels turns a result into a set of coordinates. Many tests keep the dc in an inner
// block, so that it is destroyed before the pixels are read. Objects selected into a dc are
// swapped out again before they go out of scope.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// QImage leaves the pixels of a new image uninitialised, so the fill is what gives the tests a
// known start. The default 40 by 30 is also written out as numbers in the box test, which has to
// follow if it changes.
QImage Blank(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// Counts as drawn whatever is not exactly white, so something drawn in white goes unseen and a
// faint text edge counts in full. Pairs are (x, y), although the scan runs row by row.
std::set<std::pair<int, int>> SetPixels(const QImage& image)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                out.insert({x, y});
    return out;
}

// Both ends must lie inside the 40 by 30 image, because the test counts the pixels of the whole
// line, and they must differ, because it divides by the longer side.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

// Every line covers its start and not its end, one pixel per step along its
// longer axis, each pixel within half a pixel of the true line.
TEST_P(LineEnds, StartDrawnEndLeftOut)
{
    const LineCase& c = GetParam();
    QImage image = Blank();
    {
        CImageDC dc(&image);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        // The position moves to the end point even though that pixel is left out, so a following
        // LineTo starts there and draws it.
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
    }
    const auto pixels = SetPixels(image);
    const int dx = c.to.x - c.from.x;
    const int dy = c.to.y - c.from.y;
    // For "shallow", dx is 30 and dy is 7, so 30 pixels are expected. A gap makes the set too
    // small, and a second pixel in some column makes it too large.
    EXPECT_EQ(static_cast<int>(pixels.size()), std::max(std::abs(dx), std::abs(dy)));
    EXPECT_TRUE(pixels.count({c.from.x, c.from.y}));
    EXPECT_FALSE(pixels.count({c.to.x, c.to.y}));
    for (const auto& [x, y] : pixels) {
        // Distance from the line along the shorter axis, in pixels.
        const double off = std::abs(dx) >= std::abs(dy)
                               ? y - (c.from.y + static_cast<double>(x - c.from.x) * dy / dx)
                               : x - (c.from.x + static_cast<double>(y - c.from.y) * dx / dy);
        // A tie may go either way: "shallow" at x = 15 has its true y at 3 + 15 * 7 / 30 = 6.5,
        // and rows 6 and 7 both pass. Elsewhere only the nearest pixel does: "steep" at y = 3 has
        // its true x at 29.44, so 29 passes and 30 fails.
        EXPECT_LE(std::abs(off), 0.5) << x << "," << y;
    }
}

// Each straight line is run both ways because the pixel left out changes with the direction:
// "rightward" covers x from 2 to 11, "leftward" from 12 down to 3.
INSTANTIATE_TEST_SUITE_P(Lines, LineEnds, ::testing::Values(
    LineCase{"rightward", {2, 5}, {12, 5}},
    LineCase{"leftward", {12, 5}, {2, 5}},
    LineCase{"downward", {7, 2}, {7, 20}},
    LineCase{"upward", {7, 20}, {7, 2}},
    LineCase{"diagonal", {1, 1}, {11, 11}},
    LineCase{"antiDiagonal", {11, 1}, {1, 11}},
    LineCase{"shallow", {0, 3}, {30, 10}},
    LineCase{"steep", {30, 0}, {25, 27}},
    LineCase{"onePixel", {4, 4}, {5, 4}}),
    vesk::test::RowName());

// Follows from leaving the end out: here the start pixel is also the end pixel.
TEST(ImageSurface, LineOfZeroLengthDrawsNothing)
{
    QImage image = Blank();
    {
        CImageDC dc(&image);
        dc.MoveTo(5, 5);
        dc.LineTo(5, 5);
    }
    EXPECT_TRUE(SetPixels(image).empty());
}

TEST(ImageSurface, LinesFarBeyondTheImageDrawOnlyTheirVisiblePart)
{
    QImage image = Blank(20, 20);
    {
        CImageDC dc(&image);
        dc.MoveTo(-1000000000, 5);
        dc.LineTo(1000000000, 5);
        // This line spans 4294967295 steps on each axis, more than an int can hold, so the
        // differences of its coordinates need a wider type. It still passes exactly through the
        // pixels where x equals y.
        dc.MoveTo(INT_MIN, INT_MIN);
        dc.LineTo(INT_MAX, INT_MAX);
    }
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(image.pixel(x, 5), kBlack);
        EXPECT_EQ(image.pixel(x, x), kBlack);
    }
    // 20 pixels of the row and 20 of the diagonal, less the one they share at (5, 5).
    EXPECT_EQ(SetPixels(image).size(), 39u);
}

struct BoxCase {
    const char* name;
    RECT rc;
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

// Rectangle(l, t, r, b) is what QPainter makes of drawRect(l, t, r-l-1, b-t-1)
// with a 1-pixel pen and a brush.
TEST_P(Boxes, RectangleMatchesQPainterDrawRect)
{
    const RECT rc = GetParam().rc;
    QImage ours = Blank();
    {
        CImageDC dc(&ours);
        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        CBrush brush(RGB(0, 0, 255));
        // The pen and brush are declared after the dc and so destroyed before it. Selecting the
        // old ones again below keeps the dc from being left with pointers to objects that are
        // gone.
        CPen* pOldPen = dc.SelectObject(&pen);
        CBrush* pOldBrush = dc.SelectObject(&brush);
        // For "square3" the matching call is drawRect(4, 4, 2, 2): a red outline over pixels 4 to
        // 6 both ways with a single blue pixel at (5, 5). "twoByTwo" and "onePixelWide" have no
        // inside, so they come out all red.
        dc.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldPen);
    }
    // Qt's reference is drawn whole on a larger image and cut out: Qt drops
    // a corner pixel of outlines that it clips at the image edge.
    constexpr int kMargin = 30;
    // The margin must exceed the furthest any box reaches outside the 40 by 30 window. The largest
    // overhang is 15 rows, from the bottom of 45 in "overRightBottom".
    QImage qt = Blank(40 + 2 * kMargin, 30 + 2 * kMargin);
    {
        QPainter p(&qt);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(QColor(0, 0, 255));
        p.drawRect(rc.left + kMargin, rc.top + kMargin, rc.right - rc.left - 1, rc.bottom - rc.top - 1);
    }
    EXPECT_EQ(ours, qt.copy(kMargin, kMargin, 40, 30));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, Boxes, ::testing::Values(
    BoxCase{"square3", {4, 4, 7, 7}},
    BoxCase{"wide", {2, 3, 30, 9}},
    BoxCase{"twoByTwo", {10, 10, 12, 12}},
    BoxCase{"overLeftTop", {-5, -3, 6, 8}},
    BoxCase{"overRightBottom", {30, 20, 50, 45}},
    BoxCase{"onePixelWide", {8, 2, 9, 12}}),
    vesk::test::RowName());

TEST(ImageSurface, PaintRgnFillsRightAndBottomExclusive)
{
    QImage image = Blank();
    {
        CImageDC dc(&image);
        CBrush brush(0);
        CBrush* pOld = dc.SelectObject(&brush);
        CRgn rgn;
        rgn.CreateRectRgn(3, 4, 9, 7);
        EXPECT_EQ(dc.PaintRgn(&rgn), 1);
        dc.SelectObject(pOld);
    }
    const auto pixels = SetPixels(image);
    // Columns 3 to 8 by rows 4 to 6, that is 6 * 3 pixels; column 9 and row 7 stay out.
    EXPECT_EQ(pixels.size(), 18u);
    EXPECT_TRUE(pixels.count({3, 4}));
    EXPECT_TRUE(pixels.count({8, 6}));
}

TEST(ImageSurface, ColoursAreBlueGreenRed)
{
    QImage image = Blank();
    {
        CImageDC dc(&image);
        // The three channels differ, so swapping any two would show. The lowest byte, 0x11, is
        // red, whereas QRgb keeps blue lowest.
        EXPECT_EQ(dc.SetPixel(1, 1, 0x00332211), 0x00332211u);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(0x11, 0x22, 0x33));
}

TEST(ImageSurface, SelectReturnsTheReplacedObject)
{
    QImage image = Blank();
    CImageDC dc(&image);
    CFont* pStock = dc.GetCurrentFont();
    LOGFONT lf;
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Swiss");
    CFont font;
    ASSERT_EQ(font.CreateFontIndirect(&lf), 1);
    EXPECT_EQ(dc.SelectObject(&font), pStock);
    // Puts the stock font back, so that the font is no longer in use when it is deleted below.
    EXPECT_EQ(dc.SelectObject(pStock), &font);
    CFont unmade;
    // A font that was not created is refused with a null result, and the selection stays as it
    // was. Code that restores the old object from the return value must allow for that null.
    EXPECT_EQ(dc.SelectObject(&unmade), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), pStock);
    EXPECT_EQ(font.DeleteObject(), 1);
    // The first call already gave the font up, so a repeated delete reports 0.
    EXPECT_EQ(font.DeleteObject(), 0);
}

// Escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn. The face name
// must fit in lfFaceName with its terminator, as strcpy does not check the length.
LOGFONT Font(const char* face, int height, int escapement = 0)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

struct FaceCase {
    const char* name;
    const char* face;
    int height;
    const char* family;
};

class Faces : public ::testing::TestWithParam<FaceCase> {};

// The cell is the height asked for; Qt's font is the largest pixel size whose
// own cell fits in it.
TEST_P(Faces, CellHeightAndFamily)
{
    const FaceCase& c = GetParam();
    const FontFace& face = FontFace::For(Font(c.face, c.height));
    EXPECT_EQ(face.CellHeight(), c.height);
    // QFontInfo names the family actually found, not the one requested, so the test fails if the
    // Liberation fonts are not available to Qt.
    EXPECT_EQ(QFontInfo(face.Font()).family(), QString(c.family));
    QFont font = face.Font();
    EXPECT_LE(QFontMetrics(font).height(), c.height);
    // Changes only the local copy of the font. Together with the check before it, this pins the
    // size from both sides: the current size fits the cell and one pixel more does not.
    font.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(font).height(), c.height);

    QImage image = Blank();
    CImageDC dc(&image);
    CFont cf;
    const LOGFONT lf = Font(c.face, c.height);
    cf.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&cf);
    // The extent reports the height asked for, even where Qt's own font height is smaller.
    EXPECT_EQ(dc.GetTextExtent("0").cy, c.height);
    EXPECT_EQ(dc.GetTextExtent("0.25").cx, QFontMetrics(face.Font()).horizontalAdvance("0.25"));
    dc.SelectObject(pOld);
}

INSTANTIATE_TEST_SUITE_P(Fonts, Faces, ::testing::Values(
    FaceCase{"axis", "Swiss", 12, "Liberation Sans"},
    FaceCase{"title", "Swiss", 15, "Liberation Sans"},
    FaceCase{"axisLarge", "Swiss", 48, "Liberation Sans"},
    FaceCase{"clock", "Roman", 30, "Liberation Serif"}),
    vesk::test::RowName());

// Text from the shaped-text cache looks exactly like QPainter::drawText with
// the same font on the baseline of the cell.
TEST(ImageSurface, TextMatchesQPainterDrawText)
{
    const LOGFONT lf = Font("Swiss", 15);
    const FontFace& face = FontFace::For(lf);
    QImage ours = Blank(120, 40);
    {
        CImageDC dc(&ours);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&font);
        // drawText paints glyphs only, so the cell's background has to be left alone for the
        // images to match.
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(5, 10, "Time [s]", -1);
        dc.SelectObject(pOld);
    }
    QImage qt = Blank(120, 40);
    {
        QPainter p(&qt);
        p.setFont(face.Font());
        // TextOut takes the top of the cell, while drawText takes the baseline. The baseline is
        // found by going down from the cell's top by the font's offset within the cell and then by
        // its ascent.
        p.drawText(QPoint(5, 10 + face.TopOffset() + QFontMetrics(face.Font()).ascent()), "Time [s]");
    }
    EXPECT_EQ(ours, qt);
    // Two blank images would also be equal, so this makes sure that text was drawn at all.
    EXPECT_FALSE(SetPixels(ours).empty());
}

TEST(ImageSurface, OpaqueTextFillsItsCellWithTheBackground)
{
    QImage image = Blank(60, 30);
    {
        CImageDC dc(&image);
        // No background mode is set here, so the test also relies on a new dc starting out opaque.
        dc.SetBkColor(RGB(0, 255, 0));
        dc.TextOut(2, 3, "ab", -1);
        const SIZE ext = dc.GetTextExtent("ab", -1);
        EXPECT_EQ(image.pixel(2, 3), qRgb(0, 255, 0));
        // The cell's right and bottom edges are exclusive, like those of a box: its last column is
        // 2 + cx - 1, and the next one is still white. The corners are checked because the glyphs
        // leave them free.
        EXPECT_EQ(image.pixel(2 + ext.cx - 1, 3 + ext.cy - 1), qRgb(0, 255, 0));
        EXPECT_EQ(image.pixel(2 + ext.cx, 3), kWhite);
    }
}

// With escapement 900 the text runs upward from (x, y) and its cell lies to
// the right of x.
TEST(ImageSurface, RotatedTextRunsUpwardRightOfItsPoint)
{
    const LOGFONT lf = Font("Swiss", 15, 900);
    QImage image = Blank(40, 120);
    int width = 0;
    {
        CImageDC dc(&image);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        // The extent is measured along the text, not across the image, so for this font cx is the
        // distance the text climbs.
        width = dc.GetTextExtent("Amplitude", -1).cx;
        dc.TextOut(10, 100, "Amplitude", -1);
        dc.SelectObject(pOld);
    }
    const auto pixels = SetPixels(image);
    // Stops here if nothing was drawn, since the loop below would pass on an empty set.
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 10 + 15);
        EXPECT_LE(y, 100);
        // The rows reach up from 100 by the text's length, with one pixel of slack for the turned
        // glyphs. Across, the 15-pixel cell takes columns 10 to 24.
        EXPECT_GE(y, 100 - width - 1);
    }
}

// "Time [s]" in the title face (Liberation Sans, 15 pixels) is 46 pixels
// wide and 15 tall. In the rectangle (10, 20)-(190, 70) centring leaves
// (180 - 46) / 2 = 67 columns to its left, middling (50 - 15) / 2 = 17 rows
// above it.
struct DrawTextCase {
    const char* name;
    unsigned flags;
    int x, y; // top-left pixel of the text's opaque cell
};

class DrawTextInImage : public ::testing::TestWithParam<DrawTextCase> {};

TEST_P(DrawTextInImage, PlacesOneLineInItsRectangle)
{
    const DrawTextCase& c = GetParam();
    const LOGFONT lf = Font("Swiss", 15);
    QImage image = Blank(200, 80);
    CImageDC dc(&image);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    // A black background turns the whole cell into a solid block on white, so that its corner can
    // be found without knowing the glyphs' shapes.
    dc.SetBkColor(0);
    RECT rc{10, 20, 190, 70};
    EXPECT_EQ(dc.GetTextExtent("Time [s]", -1).cx, 46) << "the rows' pixels are worked out for this width";
    EXPECT_EQ(dc.DrawText("Time [s]", -1, &rc, c.flags), 15);
    // The opaque cell shows where the line went.
    EXPECT_EQ(image.pixel(c.x, c.y), kBlack);
    // Black at the expected pixel only shows that it is inside the cell. White to its left and
    // above it makes it the corner.
    EXPECT_EQ(image.pixel(c.x - 1, c.y), kWhite);
    EXPECT_EQ(image.pixel(c.x, c.y - 1), kWhite);
    dc.SelectObject(pOld);
}

// The expected corners are the rectangle's own corner plus the free space: 10 + 67 = 77 across and
// 20 + 17 = 37 down. The spare 35 rows do not halve evenly, and the odd row goes below the text.
INSTANTIATE_TEST_SUITE_P(Flags, DrawTextInImage, ::testing::Values(
    DrawTextCase{"singleLineAtTopLeft", DT_SINGLELINE, 10, 20},
    DrawTextCase{"centred", DT_SINGLELINE | DT_CENTER, 77, 20},
    DrawTextCase{"centredAndMiddled", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 77, 37}),
    vesk::test::RowName());

} // namespace

namespace {

// Images in other formats are drawn through QPainter pixel by pixel, to the
// same pixels.
TEST(ImageSurface, OtherFormatsGetTheSamePixels)
{
    // Draws one fixed scene in the given format and converts it to 32 bits for comparison. Each
    // colour channel used is 0 or 255, which even the 16-bit format keeps exactly; a value in
    // between could differ after the conversion alone.
    auto draw = [](QImage::Format format) {
        QImage image(60, 40, format);
        image.fill(Qt::white);
        {
            CImageDC dc(&image);
            CBrush brush(RGB(0, 0, 255));
            CBrush* pOld = dc.SelectObject(&brush);
            CRgn rgn;
            // Reaches past the left, right and bottom edges of the 60 by 40 image, and the line
            // below starts left of it, so clipping is compared too.
            rgn.CreateRectRgn(-2, 30, 70, 45);
            dc.PaintRgn(&rgn);
            dc.MoveTo(-7, 3);
            dc.LineTo(57, 29);
            dc.Rectangle(10, 5, 25, 14);
            dc.SetPixel(59, 0, RGB(255, 0, 0));
            dc.SelectObject(pOld);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage direct = draw(QImage::Format_RGB32);
    EXPECT_EQ(draw(QImage::Format_RGB16), direct);
    EXPECT_EQ(draw(QImage::Format_RGB888), direct);
    EXPECT_EQ(draw(QImage::Format_ARGB32_Premultiplied), direct);
}

// A sequence of fills, boxes, lines and pixels, each in its own colour.
struct Step {
    char kind; // 'f' PaintRgn, 'r' Rectangle (red pen), 'l' LineTo, 'p' SetPixel
    RECT rc;   // a line runs from left/top to right/bottom; a pixel is at left/top
    // Colours the brush for fills and boxes, the pen for lines, and the pixel itself. A box's
    // outline stays red whatever is given here.
    COLORREF colour;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
};

class Sequences : public ::testing::TestWithParam<SequenceCase> {};

// Direct 32-bit images skip refilling what the last fill or box left in the
// brush, write boxes row by row and lines on the image without clipping; a 24-bit image, drawn through QPainter
// span by span with nothing skipped, shows what every step must leave.
TEST_P(Sequences, DirectImagesMatchDrawingEveryStep)
{
    auto draw = [](QImage::Format format, const std::vector<Step>& steps) {
        QImage image(60, 40, format);
        image.fill(Qt::white);
        {
            CImageDC dc(&image);
            CPen red(PS_SOLID, 1, RGB(255, 0, 0));
            CPen* pOldPen = dc.SelectObject(&red);
            for (const Step& s : steps) {
                // The brush and pen last for one step, so both are out of the dc again before the
                // iteration ends. The red pen stays selected between steps, and a line replaces it
                // only for itself.
                CBrush brush(s.colour);
                CPen pen(PS_SOLID, 1, s.colour);
                CBrush* pOldBrush = dc.SelectObject(&brush);
                if (s.kind == 'f') {
                    CRgn rgn;
                    rgn.CreateRectRgn(s.rc.left, s.rc.top, s.rc.right, s.rc.bottom);
                    dc.PaintRgn(&rgn);
                } else if (s.kind == 'r') {
                    dc.Rectangle(s.rc.left, s.rc.top, s.rc.right, s.rc.bottom);
                } else if (s.kind == 'l') {
                    CPen* pWas = dc.SelectObject(&pen);
                    dc.MoveTo(s.rc.left, s.rc.top);
                    dc.LineTo(s.rc.right, s.rc.bottom);
                    dc.SelectObject(pWas);
                } else {
                    dc.SetPixel(s.rc.left, s.rc.top, s.colour);
                }
                dc.SelectObject(pOldBrush);
            }
            dc.SelectObject(pOldPen);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const auto& steps = GetParam().steps;
    const QImage reference = draw(QImage::Format_RGB888, steps);
    EXPECT_EQ(draw(QImage::Format_RGB32, steps), reference);
    EXPECT_EQ(draw(QImage::Format_ARGB32_Premultiplied, steps), reference);
}

constexpr COLORREF kBlue = RGB(0, 0, 255);
// Green of 160 is kept exactly by the 8-bit channels compared here, but not by a 16-bit format, so
// that format cannot simply be added to this test.
constexpr COLORREF kGreen = RGB(0, 160, 0);

// The boxes probe when a refill may be skipped. In "frameOverItsFill" the inside is already blue;
// in "frameWiderThanFill" the box reaches beyond the fill, so the rest still needs painting; a
// line or pixel drawn in between must be covered again. In "fillOverAFrame" the last fill, (5, 5)
// to (39, 29), is exactly the inside of the first box, whose red outline must survive. In
// "markersOnALine" the last two boxes each show a single corner pixel, at (59, 39) and (0, 0).
INSTANTIATE_TEST_SUITE_P(Steps, Sequences, ::testing::Values(
    SequenceCase{"frameOverItsFill", {{'f', {2, 3, 50, 35}, kBlue}, {'r', {5, 6, 45, 30}, kBlue}}},
    SequenceCase{"frameInAnotherBrush", {{'f', {2, 3, 50, 35}, kBlue}, {'r', {5, 6, 45, 30}, kGreen}}},
    SequenceCase{"frameWiderThanFill", {{'f', {10, 10, 30, 20}, kBlue}, {'r', {5, 6, 45, 30}, kBlue}}},
    SequenceCase{"lineBeforeFrame",
                 {{'f', {2, 3, 50, 35}, kBlue}, {'l', {0, 0, 59, 39}, kGreen}, {'r', {5, 6, 45, 30}, kBlue}}},
    SequenceCase{"pixelBeforeFrame",
                 {{'f', {2, 3, 50, 35}, kBlue}, {'p', {20, 20, 0, 0}, kGreen}, {'r', {5, 6, 45, 30}, kBlue}}},
    SequenceCase{"frameOverTheEdges",
                 {{'f', {-3, -3, 64, 45}, kBlue}, {'r', {-1, 4, 61, 41}, kBlue}, {'r', {58, -2, 62, 3}, kBlue},
                  {'r', {20, 38, 23, 41}, kGreen}}},
    SequenceCase{"boxesInsideBoxes",
                 {{'r', {4, 4, 40, 30}, kBlue}, {'r', {8, 8, 20, 20}, kBlue}, {'r', {9, 9, 19, 19}, kGreen},
                  {'r', {10, 10, 18, 18}, kGreen}, {'r', {11, 11, 13, 13}, kBlue}}},
    SequenceCase{"markersOnALine",
                 {{'f', {0, 0, 60, 40}, kBlue}, {'l', {3, 30, 55, 4}, 0}, {'r', {2, 29, 5, 32}, kBlue},
                  {'r', {53, 3, 56, 6}, kBlue}, {'r', {59, 39, 62, 42}, kBlue}, {'r', {-1, -1, 1, 1}, kBlue}}},
    SequenceCase{"linesEveryWay",
                 {{'l', {30, 20, 58, 25}, 0}, {'l', {30, 20, 35, 1}, kBlue}, {'l', {30, 20, 2, 38}, kGreen},
                  {'l', {30, 20, 0, 17}, 0}, {'l', {59, 0, 0, 39}, kBlue}, {'l', {-9, 5, 70, 33}, kGreen},
                  {'l', {40, -6, 44, 50}, 0}, {'l', {10, 39, 10, 0}, kBlue}}},
    SequenceCase{"fillOverAFrame",
                 {{'r', {4, 4, 40, 30}, kGreen}, {'f', {6, 6, 20, 20}, kGreen}, {'f', {5, 5, 39, 29}, kBlue}}}),
    vesk::test::RowName());

TEST(ImageSurface, NullImageIsHarmless)
{
    QImage image;
    CImageDC dc(&image);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    dc.Rectangle(0, 0, 5, 5);
    dc.Ellipse(0, 0, 5, 5);
    // Text calls keep their results without any pixels to draw on: TextOut still reports 1, and
    // the extent is still measured from the font.
    EXPECT_EQ(dc.TextOut(1, 1, "text", -1), 1);
    EXPECT_GT(dc.GetTextExtent("text", -1).cx, 0);
}

} // namespace
