#include "chart/font_face.h"
#include "chart/line_layout.h"
#include "chart/number_glyphs.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace vesk {

namespace {

// Cell heights beyond this are treated as this: no chart or view asks for
// more, and a runaway request must not stall the font machinery.
constexpr int kMaxCell = 2048;

struct FaceKey {
    int height;
    int escapement;
    int weight;
    int italic;
    int underline;
    int strikeOut;
    int family;
    std::string face;
    auto operator<=>(const FaceKey&) const = default;
};

QString FamilyFor(const LOGFONT& lf)
{
    // The layout was drawn for these two faces; Liberation Sans and Serif
    // have their metrics.
    static const bool registered = [] {
        QFont::insertSubstitution(QStringLiteral("Swiss"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Roman"), QStringLiteral("Liberation Serif"));
        return true;
    }();
    (void)registered;
    const std::string_view face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (face == "Swiss")
        return QStringLiteral("Liberation Sans");
    if (face == "Roman")
        return QStringLiteral("Liberation Serif");
    if (!face.empty())
        return QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
    return (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN ? QStringLiteral("Liberation Serif")
                                                     : QStringLiteral("Liberation Sans");
}

int HeightAt(QFont& font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

// QFontMetrics::horizontalAdvance measures a text only up to U+009C, Qt's
// separator of a text's length variants, which is how ANSI byte 0x9C reads.
int MeasuredLength(const QString& text)
{
    const qsizetype separator = text.indexOf(QChar(0x9C));
    return static_cast<int>(separator < 0 ? text.size() : separator);
}

// One layout gives both the runs and the width. The width is the caret's
// place after the measured characters, rounded: the pixels
// QFontMetrics::horizontalAdvance gives, also for a soft hyphen that the
// layout shows at the line's end and that horizontalAdvance leaves out.
ShapedText ShapeOnce(const QFont& font, std::string_view text)
{
    // The system's texts are 8-bit ANSI; Latin-1 is their Unicode reading.
    const QString qs = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    LaidOutLine line = LayOutLine(font, text, MeasuredLength(qs));
    ShapedText shaped;
    shaped.width = qRound(line.caret);
    shaped.runs = std::move(line.runs);
    return shaped;
}

} // namespace

FontFace::FontFace(const LOGFONT& lf)
{
    m_font.setFamily(FamilyFor(lf));
    m_font.setStyleHint((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN ? QFont::Serif : QFont::SansSerif);
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp(lf.lfWeight, 1, 1000);
    m_font.setWeight(static_cast<QFont::Weight>(weight));
    m_font.setItalic(lf.lfItalic != 0);
    m_font.setUnderline(lf.lfUnderline != 0);
    m_font.setStrikeOut(lf.lfStrikeOut != 0);
    m_nEscapement = lf.lfEscapement % 3600;

    if (lf.lfHeight < 0) {
        // A character height is Qt's pixel size; the cell is what the font makes of it.
        const int size = lf.lfHeight < -kMaxCell ? kMaxCell : -lf.lfHeight;
        m_nCell = HeightAt(m_font, size);
        return;
    }
    // A cell height N: the largest pixel size whose cell fits in N, laid out as N.
    m_nCell = lf.lfHeight == 0 ? 16 : std::min(lf.lfHeight, kMaxCell);
    int size = std::max(1, m_nCell * 7 / 8);
    while (size > 1 && HeightAt(m_font, size) > m_nCell)
        --size;
    while (HeightAt(m_font, size + 1) <= m_nCell)
        ++size;
    const int qtHeight = HeightAt(m_font, size);
    m_nTopOffset = std::max(0, (m_nCell - qtHeight) / 2);
}

FontFace::~FontFace() = default;

const FontFace& FontFace::For(const LOGFONT& lf)
{
    // One table per thread and never destroyed: Qt fonts must not outlive
    // the application object, and a table torn down at exit could.
    thread_local auto* faces = new std::map<FaceKey, std::unique_ptr<FontFace>>;
    FaceKey key{lf.lfHeight, lf.lfEscapement % 3600, lf.lfWeight, lf.lfItalic, lf.lfUnderline,
                lf.lfStrikeOut, lf.lfPitchAndFamily & 0xF0,
                std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE))};
    auto it = faces->find(key);
    if (it == faces->end())
        it = faces->emplace(std::move(key), std::make_unique<FontFace>(lf)).first;
    return *it->second;
}

ShapedText FontFace::Shape(std::string_view text) const
{
    if (const auto found = m_index.find(text); found != m_index.end()) {
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        return found->second->second;
    }
    ++m_nShapings;
    m_recent.emplace_front(std::string(text), LayOut(text));
    m_index.emplace(m_recent.front().first, m_recent.begin());
    if (m_recent.size() > kMaxTexts) {
        m_index.erase(m_recent.back().first);
        m_recent.pop_back();
    }
    return m_recent.front().second;
}

ShapedText FontFace::LayOut(std::string_view text) const
{
    ShapedText shaped;
    if (NumberGlyphs::Covers(text)) {
        if (!m_numbers)
            m_numbers = std::make_unique<NumberGlyphs>(m_font);
        if (m_numbers->Compose(text, shaped))
            return shaped;
    }
    return ShapeOnce(m_font, text);
}

} // namespace vesk
