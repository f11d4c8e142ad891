#pragma once
#include <QLabel>
#include <QString>

// A label for a path or a notice that may not fit: shortened in the middle
// to the label's width, so that both ends stay readable, and shown whole in
// its tooltip. Its wish for width is its whole text, up to its maximum width.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString m_fullText;
};
