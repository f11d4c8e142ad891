#include "app/notice_label.h"

#include <algorithm>

namespace vesk {
namespace {
constexpr int kMaxLines = 4; // the rest of the window stays the chart's
} // namespace

NoticeLabel::NoticeLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize NoticeLabel::sizeHint() const
{
    const int line = fontMetrics().height();
    const int needed = width() > 0 ? QLabel::heightForWidth(width()) : line;
    return {0, std::clamp(needed, line, kMaxLines * line)};
}

void NoticeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Another width may need another number of lines: lay the bar out again.
    if (const int height = sizeHint().height(); height != m_lastHeight) {
        m_lastHeight = height;
        updateGeometry();
    }
}

} // namespace vesk
