#include "chart/number_glyphs.h"

#include "chart/line_layout.h"

#include <QPointF>
#include <QString>

#include <cmath>
#include <string>
#include <vector>

namespace vesk {

namespace {

// Slot of each byte in NumberGlyphs::kChars, or -1.
constexpr std::array<signed char, 256> SlotTable()
{
    std::array<signed char, 256> table{};
    for (auto& s : table)
        s = -1;
    for (std::size_t i = 0; i < NumberGlyphs::kChars.size(); ++i)
        table[static_cast<unsigned char>(NumberGlyphs::kChars[i])] = static_cast<signed char>(i);
    return table;
}
constexpr auto kSlot = SlotTable();

int Slot(char c)
{
    return kSlot[static_cast<unsigned char>(c)];
}

// A text as ShapeOnce lays it out, with the caret after all of it.
LaidOutLine LayOut(const QFont& font, const std::string& text)
{
    return LayOutLine(font, text, static_cast<int>(text.size()));
}

} // namespace

NumberGlyphs::NumberGlyphs(const QFont& font) : m_font(font)
{
    m_usable = LearnSingles() && LearnPairs();
}

bool NumberGlyphs::Covers(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (Slot(c) < 0)
            return false;
    return true;
}

// Each character alone: its glyph, advance and baseline.
bool NumberGlyphs::LearnSingles()
{
    for (std::size_t i = 0; i < kCount; ++i) {
        const LaidOutLine one = LayOut(m_font, std::string(1, kChars[i]));
        if (one.runs.size() != 1 || one.runs[0].glyphIndexes().size() != 1)
            return false;
        const QGlyphRun& run = one.runs[0];
        if (i == 0) {
            m_template = run;
            m_baseline = run.positions()[0].y();
            m_lineHeight = run.boundingRect().height();
        }
        if (run.positions()[0] != QPointF(0, m_baseline) || run.rawFont() != m_template.rawFont() ||
            run.flags() != m_template.flags())
            return false;
        m_glyph[i] = run.glyphIndexes()[0];
        m_advance[i] = one.caret;
    }
    return true;
}

// Every ordered pair, side by side in one text: the kerning of each pair is
// read where it stands first, and the whole text, whose joins make pairs
// again, must then compose to the very positions shaping gave it.
bool NumberGlyphs::LearnPairs()
{
    std::string pairs;
    for (char a : kChars)
        for (char b : kChars)
            pairs += {a, b};
    const LaidOutLine all = LayOut(m_font, pairs);
    if (all.runs.size() != 1 || all.runs[0].glyphIndexes().size() != static_cast<qsizetype>(pairs.size()))
        return false;
    const QList<QPointF> at = all.runs[0].positions();
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const int a = Slot(pairs[i]);
        m_kern[a][Slot(pairs[i + 1])] = at[i + 1].x() - at[i].x() - m_advance[a];
    }
    m_usable = true;
    ShapedText composed;
    if (!Compose(pairs, composed))
        return false;
    const QGlyphRun& run = composed.runs[0];
    return run.glyphIndexes() == all.runs[0].glyphIndexes() && run.positions() == at &&
           composed.width == qRound(all.caret) && run.boundingRect() == all.runs[0].boundingRect();
}

bool NumberGlyphs::Compose(std::string_view text, ShapedText& out) const
{
    if (!m_usable || !Covers(text))
        return false;
    QList<quint32> glyphs(static_cast<qsizetype>(text.size()));
    QList<QPointF> positions(static_cast<qsizetype>(text.size()));
    double x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int s = Slot(text[i]);
        glyphs[static_cast<qsizetype>(i)] = m_glyph[s];
        positions[static_cast<qsizetype>(i)] = QPointF(x, m_baseline);
        x += m_advance[s];
        if (i + 1 < text.size())
            x += m_kern[s][Slot(text[i + 1])];
    }
    QGlyphRun run = m_template;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setBoundingRect(QRectF(0, 0, x, m_lineHeight));
    out.width = qRound(x);
    out.runs = {run};
    return true;
}

} // namespace vesk
