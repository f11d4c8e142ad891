// Numbers and clock lines composed from glyphs shaped once must be what
// QTextLayout makes of them, glyph for glyph and pixel for pixel, in the
// faces the view draws them in.
#include "chart/font_face.h"
#include "tests/chart/font_request.h"
#include "chart/number_glyphs.h"
#include "tests/support/row_name.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vesk;
using vesk::test::FontRequest;

namespace {

// The view's faces: the clock line's serif, the axis labels and titles at
// placements under 1000 pixels wide and at 1000 or more.
const std::vector<LOGFONT>& ViewFaces()
{
    static const std::vector<LOGFONT> faces{FontRequest("Roman", 30), FontRequest("Swiss", 12), FontRequest("Swiss", 15),
                                            FontRequest("Swiss", 48), FontRequest("Swiss", 60)};
    return faces;
}

// The reference: the whole text shaped by QTextLayout, as the face did
// before composing.
ShapedText Shaped(const QFont& font, const std::string& text)
{
    const QString qs = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    QTextLayout layout(qs, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1.0e6);
    layout.endLayout();
    return ShapedText{qRound(line.cursorToX(static_cast<int>(qs.size()))), layout.glyphRuns()};
}

QImage Drawn(const ShapedText& shaped, int height)
{
    QImage image(shaped.width + 40, height + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    for (const QGlyphRun& run : shaped.runs)
        p.drawGlyphRun(QPointF(5, 3), run);
    return image;
}

struct TextCase {
    const char* name;
    std::string text;
};

class Composed : public ::testing::TestWithParam<TextCase> {};

TEST_P(Composed, IsWhatShapingGives)
{
    const std::string& text = GetParam().text;
    for (const LOGFONT& lf : ViewFaces()) {
        const FontFace& face = FontFace::For(lf);
        const NumberGlyphs numbers(face.Font());
        ASSERT_TRUE(numbers.Usable()) << "cell " << lf.lfHeight;
        ShapedText composed;
        ASSERT_TRUE(numbers.Compose(text, composed));
        const ShapedText shaped = Shaped(face.Font(), text);
        EXPECT_EQ(composed.width, shaped.width) << "cell " << lf.lfHeight;
        ASSERT_EQ(composed.runs.size(), shaped.runs.size()) << "cell " << lf.lfHeight;
        for (qsizetype i = 0; i < shaped.runs.size(); ++i) {
            EXPECT_EQ(composed.runs[i].glyphIndexes(), shaped.runs[i].glyphIndexes()) << "cell " << lf.lfHeight;
            EXPECT_EQ(composed.runs[i].positions(), shaped.runs[i].positions()) << "cell " << lf.lfHeight;
        }
        const QImage expected = Drawn(shaped, face.CellHeight());
        EXPECT_TRUE(Drawn(composed, face.CellHeight()) == expected) << "cell " << lf.lfHeight;
        // What the face hands out draws the same.
        EXPECT_TRUE(Drawn(face.Shape(text), face.CellHeight()) == expected) << "cell " << lf.lfHeight;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Composed, ::testing::Values(
    TextCase{"clockLine", "00:01:40  1500.25"},
    TextCase{"clockLineOfOnes", "11:11:11  111.111"},          // Liberation Serif kerns "11"
    TextCase{"clockLineLongRun", "2777:46:40  -1.23457e+023"},
    TextCase{"clockLineSmall", "00:00:07  9.91e-005"},
    TextCase{"tickLabels", "1495.265"},
    TextCase{"negativeExponent", "-2.5e-006"},
    TextCase{"oneDigit", "0"},
    TextCase{"spacesAround", "  1 : 7  "},
    TextCase{"everyCharacter", "0123456789.:+-e "},
    TextCase{"signsAndPoints", "+-.:e:.-+"}),
    vesk::test::RowName());

// Any other character, or no text at all, is shaped in full.
TEST(Composed, OnlyNumberCharactersAreComposed)
{
    const NumberGlyphs numbers(FontFace::For(FontRequest("Roman", 30)).Font());
    for (const char* text : {"", "nan", "-inf", "1E+03", "1,5", "12\x9c" "3", "Time [s]", "1\xad"}) {
        ShapedText out;
        EXPECT_FALSE(numbers.Compose(text, out)) << text;
        EXPECT_TRUE(out.runs.isEmpty()) << text;
    }
}

} // namespace
