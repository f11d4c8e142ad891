// Shaped texts of a face: one layout per text, widths as Qt measures them,
// which texts the face keeps, and what it hands out staying valid.
#include "chart/font_face.h"
#include "tests/chart/font_request.h"
#include "tests/support/row_name.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

using namespace vesk;
using vesk::test::FontRequest;

// Each test takes a height no other test of this binary uses, so the face
// (shared per thread) and its counts are its own.
namespace {

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct WidthCase {
    const char* name;
    std::string text;
};

class ShapedWidth : public ::testing::TestWithParam<WidthCase> {};

// Text boxes and placement use the shaped width, so it must be the integer
// QFontMetrics::horizontalAdvance gives, in the chart's and the clock's faces.
TEST_P(ShapedWidth, IsTheAdvanceQtMeasures)
{
    const std::string& text = GetParam().text;
    for (const LOGFONT& lf : {FontRequest("Swiss", 13), FontRequest("Swiss", 47), FontRequest("Roman", 31)}) {
        const FontFace& face = FontFace::For(lf);
        EXPECT_EQ(face.Shape(text).width, QFontMetrics(face.Font()).horizontalAdvance(Latin1(text)))
            << "cell " << lf.lfHeight;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ShapedWidth, ::testing::Values(
    WidthCase{"empty", ""},
    WidthCase{"digits", "0123456789"},
    WidthCase{"labelWithSpaces", "Time [s]  of  run"},
    WidthCase{"trailingSpaces", "1500.25   "},
    WidthCase{"clockLine", "01:02:03  1.234567E+03"},
    WidthCase{"latin1", "\xb5" "A \xb0" "C \xc5ngstr\xf6m \xb1" "5%"},
    WidthCase{"softHyphenAtEnd", "Ampli\xad"},   // drawn as a hyphen, not measured
    WidthCase{"separator0x9C", "12\x9c" "345"}), // Qt measures up to the separator
    vesk::test::RowName());

// A paint measures a text and then draws it: one use, one layout.
void Draw(const FontFace& face, const std::string& text)
{
    (void)face.Shape(text);
    (void)face.Shape(text);
}

// A clock line new every second for longer than the face keeps texts: the
// chart's label drawn on every paint stays kept, and each clock text is laid
// out once.
TEST(KeptTexts, OneOffTextsDoNotEvictARepeatingLabel)
{
    const FontFace& face = FontFace::For(FontRequest("Swiss", 23));
    const std::size_t before = face.Shapings();
    const std::size_t paints = 2 * FontFace::kMaxTexts + 100;
    for (std::size_t second = 0; second < paints; ++second) {
        Draw(face, "Amplitude");
        Draw(face, "00:00:" + std::to_string(second));
    }
    EXPECT_EQ(face.Shapings() - before, 1 + paints);
}

// Texts that each repeat fill the kept table to its bound; then the face
// forgets them and shapes again, and what it handed out before stays whole.
TEST(KeptTexts, RepeatingTextsBeyondTheBoundAreForgotten)
{
    const FontFace& face = FontFace::For(FontRequest("Swiss", 25));
    const ShapedText held = face.Shape("label 0");
    const QFontMetrics metrics(face.Font());
    // The last text to be kept finds the table full and empties it first.
    for (std::size_t i = 1; i <= FontFace::kMaxTexts + 1; ++i) {
        (void)face.Shape("label " + std::to_string(i));
        (void)face.Shape("label " + std::to_string(i - 1)); // its second use: kept
    }
    const std::size_t before = face.Shapings();
    (void)face.Shape("label 0");
    EXPECT_EQ(face.Shapings() - before, 1u);
    EXPECT_EQ(held.width, metrics.horizontalAdvance("label 0"));
    EXPECT_FALSE(held.runs.isEmpty());
}

// What is forgotten is the text used longest ago, not the one kept longest: a
// text used again moves behind every other.
TEST(KeptTexts, TheLeastRecentlyUsedTextIsForgotten)
{
    const FontFace& face = FontFace::For(FontRequest("Swiss", 27));
    for (std::size_t i = 0; i < FontFace::kMaxTexts; ++i)
        (void)face.Shape("text " + std::to_string(i)); // the face is full; text 0 is the oldest
    (void)face.Shape("text 0");                        // now text 1 is
    (void)face.Shape("one more");                      // and is forgotten for it
    const std::size_t before = face.Shapings();
    (void)face.Shape("text 0");
    EXPECT_EQ(face.Shapings() - before, 0u) << "used lately: kept";
    (void)face.Shape("text 1");
    EXPECT_EQ(face.Shapings() - before, 1u) << "used longest ago: laid out again";
}

constexpr QRgb kWhite = 0xFFFFFFFF;

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// Something was drawn: a pixel is not white.
bool AnyInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return true;
    return false;
}

// The runs of a shaped text drawn at (5, 10) the way the surface draws them.
QImage DrawnRuns(const FontFace& face, const ShapedText& shaped)
{
    QImage image = Blank(120, 40);
    QPainter p(&image);
    for (const QGlyphRun& run : shaped.runs)
        p.drawGlyphRun(QPointF(5, 10 + face.TopOffset()), run);
    return image;
}

// A caller may shape two texts and then use both: what Shape hands out stays
// valid when the face forgets its texts to make room for new ones.
TEST(ShapedTexts, HeldResultsOutliveTheCacheBeingEmptied)
{
    const FontFace& face = FontFace::For(FontRequest("Swiss", 17)); // a face of this test alone
    // Bound the way a caller would hold the result without thinking twice.
    const ShapedText& first = face.Shape("Amplitude");
    const ShapedText& second = face.Shape("Time [s]");
    // More texts than the face keeps, each coming back after another new one
    // (which earns it a place): the table empties at least once.
    for (std::size_t i = 0; i <= FontFace::kMaxTexts; ++i) {
        const std::string label = "label " + std::to_string(i);
        face.Shape(label);
        face.Shape(label + "'");
        face.Shape(label);
    }
    const std::size_t shapings = face.Shapings();
    face.Shape("label 0");
    ASSERT_EQ(face.Shapings(), shapings + 1) << "the first kept label should have been forgotten";

    const QFontMetrics metrics(face.Font());
    EXPECT_EQ(first.width, metrics.horizontalAdvance("Amplitude"));
    EXPECT_EQ(second.width, metrics.horizontalAdvance("Time [s]"));
    QImage expected = Blank(120, 40);
    {
        QPainter p(&expected);
        p.setFont(face.Font());
        p.drawText(QPoint(5, 10 + face.TopOffset() + metrics.ascent()), "Amplitude");
    }
    EXPECT_EQ(DrawnRuns(face, first), expected);
    EXPECT_TRUE(AnyInk(expected));
}

// Shaping a text the face has shaped before is a look-up: the same runs come
// back, not a new shaping of them. Charts rely on it for their speed.
TEST(ShapedTexts, ShapingAgainHandsOutTheSameRuns)
{
    const FontFace& face = FontFace::For(FontRequest("Swiss", 18));
    const ShapedText& a = face.Shape("0.25");
    const ShapedText& b = face.Shape("0.25");
    ASSERT_FALSE(a.runs.isEmpty());
    EXPECT_EQ(a.runs.constData(), b.runs.constData());
    EXPECT_EQ(a.width, b.width);
}

} // namespace
