// Shaped texts of a face: one layout per text, widths as Qt measures them.
#include "chart/font_face.h"
#include "tests/support/row_name.h"

#include <QFontMetrics>
#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test takes a height no other test of this binary uses, so the face
// (shared per thread) and its counts are its own.
LOGFONT Font(const char* face, int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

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
    for (const LOGFONT& lf : {Font("Swiss", 13), Font("Swiss", 47), Font("Roman", 31)}) {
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

} // namespace
