#pragma once
// Under the Whole Run chart: the figures of the span it shows, as text to
// select and copy, and the span's export and picture.
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vesk {

class WholeRunWindow;

class WholeRunResults : public QWidget {
    Q_OBJECT
public:
    explicit WholeRunResults(WholeRunWindow* window);

    // The log the window shows (empty: none); its export and picture read it.
    void ForLog(const QString& path) { m_logPath = path; }

    // The figures of what the window shows now.
    void Refresh();
    // The same once the view has stood still for a moment: the figures read
    // every sample of the span, which a zoom or a pan does not.
    void RefreshSoon();
    // The figures of what the window shows now, read at once if they were
    // still to come.
    QString FiguresText();
    // What the last export or picture came to.
    QString OutcomeText() const;

    // Writes the shown span as CSV, or the chart at its size as PNG; the
    // outcome is shown under the figures. False when nothing was written: a
    // file that is the log or a file beside it is refused in a message box.
    bool ExportSpanTo(const QString& path);
    bool SavePictureTo(const QString& path);

    // Ask for the file to write; the file dialog unless a test puts another.
    std::function<QString()> chooseCsv;
    std::function<QString()> choosePng;
    // Says why a file was refused; a message box unless a test puts another.
    std::function<void(const QString& text)> tellRefusal;

private:
    void ShowButtons();
    void ShowFigures();
    bool Refused(const std::string& refusal);
    void ShowOutcome(bool written, const QString& path, const std::string& error, const std::string& warning);

    WholeRunWindow* m_window;
    QString m_logPath;
    QPlainTextEdit* m_figures = nullptr;
    QLabel* m_outcome = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_picture = nullptr;
    QTimer m_figuresDue; // runs while the figures are still to come
};

} // namespace vesk
