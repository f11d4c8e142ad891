#pragma once
#include <QLabel>

namespace vesk {

// The status bar's message pane: a notice too long for one line wraps onto
// more, and the pane is as tall as the lines it needs at the width it got,
// so that a device path and the system's reason are never cut off. It never
// widens the window.
class NoticeLabel : public QLabel {
    Q_OBJECT
public:
    explicit NoticeLabel(QWidget* parent = nullptr);

    // The height follows the width the bar gave, not the trial widths of a
    // layout pass, which for a narrow one would make the bar very tall.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_lastHeight = 0;
};

} // namespace vesk
