#include "measurement/setup_dialog/elided_label.h"

#include <QResizeEvent>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

void ElidedLabel::SetFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    updateGeometry();
    Elide();
}

// The label's own hint for the text shown, with its frame and margins, made
// as wide as the whole text needs.
QSize ElidedLabel::sizeHint() const
{
    const QSize shown = QLabel::sizeHint();
    const int whole = shown.width() - fontMetrics().horizontalAdvance(text()) +
                      fontMetrics().horizontalAdvance(m_fullText);
    return {std::min(whole, maximumWidth()), shown.height()};
}

// Room for an ellipsis and a few characters on either side.
QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("ab…yz")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide()
{
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, contentsRect().width()));
}
