#include "elided_label.h"

#include <QResizeEvent>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

void ElidedLabel::SetFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    updateGeometry();
    Elide();
}

QSize ElidedLabel::sizeHint() const
{
    const int margins = contentsMargins().left() + contentsMargins().right();
    const int whole = fontMetrics().horizontalAdvance(m_fullText) + margins;
    return {std::min(whole, maximumWidth()), QLabel::sizeHint().height()};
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
