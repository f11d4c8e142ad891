/*
 * Shows the figures of the span in view and writes that span to a CSV file or the chart to a
 * picture. The log, the zoom and the choice of clock time are asked of the window at each use, so
 * no copy of them can go stale here. Figures are worked out at once or, while the view keeps
 * moving, after a short rest. Both kinds of output take the same path: build a request, refuse a
 * clashing file, write, then show the outcome. The dialogs sit behind replaceable functions, which
 * the buttons call at the click.
 */
#include "app/whole_run_results.h"

#include "app/results/export_command.h"
#include "app/results/stats_text.h"
#include "app/whole_run/plot_command.h"
#include "app/whole_run_window.h"
#include "common/app_identity.h"
#include "common/printable_name.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vesk {

namespace {

// Every line of the figures (drift is the ninth), without a scroll bar at
// the usual font.
constexpr int kFigureLines = 9;
// The view has stood still this long [ms] when the figures follow it.
constexpr int kFiguresSettleMs = 150;

} // namespace

WholeRunResults::WholeRunResults(WholeRunWindow* window) : QWidget(window), m_window(window)
{
    m_figures = new QPlainTextEdit(this);
    m_figures->setReadOnly(true);
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text's margins and a little more: a pane that fits to the pixel
    // still shows a scroll bar.
    const int margins = 2 * static_cast<int>(m_figures->document()->documentMargin()) + 4;
    // With a line spacing of 16, a frame of 1 and a document margin of 4 this is 16 * 9 + 2 + (8 +
    // 4) = 158 pixels.
    m_figures->setFixedHeight(m_figures->fontMetrics().lineSpacing() * kFigureLines + 2 * m_figures->frameWidth() +
                              margins);
    m_outcome = new QLabel(this);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_export = new QPushButton(QStringLiteral("Export Span..."), this);
    m_picture = new QPushButton(QStringLiteral("Save Picture..."), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_picture);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_figures, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_outcome);
    m_figuresDue.setSingleShot(true);
    m_figuresDue.setInterval(kFiguresSettleMs);
    connect(&m_figuresDue, &QTimer::timeout, this, &WholeRunResults::ShowFigures);
    // Looks at m_logPath when a dialog opens, not now, so the dialog starts in the folder of the
    // log shown at that time.
    const auto folder = [this] { return QFileInfo(m_logPath).path(); };
    chooseCsv = [this, folder] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export Span"), folder(),
                                            QStringLiteral("CSV (*.csv);;All Files (*)"));
    };
    choosePng = [this, folder] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Picture"), folder(),
                                            QStringLiteral("PNG (*.png);;All Files (*)"));
    };
    tellRefusal = [this](const QString& text) { QMessageBox::warning(this, QLatin1String(kAppName), text); };
    // An empty path means that the user cancelled: nothing is written and the last outcome stays.
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseCsv(); !path.isEmpty())
            (void)ExportSpanTo(path);
    });
    connect(m_picture, &QPushButton::clicked, this, [this] {
        if (const QString path = choosePng(); !path.isEmpty())
            (void)SavePictureTo(path);
    });
}

void WholeRunResults::Refresh()
{
    ShowButtons();
    ShowFigures();
}

// Starting a running timer begins its wait again, so a burst of changes costs one calculation:
// calls at 0, 100 and 200 ms bring the figures at 350 ms. The buttons are cheap to set and do not
// wait.
void WholeRunResults::RefreshSoon()
{
    ShowButtons();
    m_figuresDue.start();
}

// Needs at least one sample, the same test that ShowFigures makes: with none there is nothing to
// export or draw.
void WholeRunResults::ShowButtons()
{
    const WholeRunLog* log = m_window->Log();
    const bool any = log && log->Reader().Size() > 0;
    m_export->setEnabled(any);
    m_picture->setEnabled(any);
}

void WholeRunResults::ShowFigures()
{
    // This call does the work that a pending tick would do, so the tick is dropped.
    m_figuresDue.stop();
    const WholeRunLog* log = m_window->Log();
    QString text;
    // The test for size also guards front() and back() below, which must not be called on an empty
    // series. Without a log or samples the text stays empty and clears the pane.
    if (log && log->Reader().Size() > 0) {
        const LogReader& reader = log->Reader();
        // Without a zoom the figures cover the whole log, from its first sample to its last.
        const TimeSpan span = m_window->Zoom().value_or(TimeSpan{reader.Times().front(), reader.Times().back()});
        const SpanStats stats = StatsOfSpan(reader.Times().data(), reader.Values().data(), reader.Size(),
                                            log->Start().interval, span.from, span.to);
        text = QString::fromStdString(StatsText(stats, log->Start().started));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1); // an empty last line would bring a scroll bar
    }
    if (text != m_figures->toPlainText()) // keeps a selection while a run adds nothing to the span
        m_figures->setPlainText(text);
}

// Brings a pending update forward, so the caller gets the figures of the present view and not
// those from before the last move.
QString WholeRunResults::FiguresText()
{
    if (m_figuresDue.isActive())
        ShowFigures();
    return m_figures->toPlainText();
}

QString WholeRunResults::OutcomeText() const
{
    return m_outcome->text();
}

// Returns true only when the file was written. Without a zoom both bounds stay unset, which stands
// for the whole log and not for a span from 0 to 0.
bool WholeRunResults::ExportSpanTo(const QString& path)
{
    const auto& zoom = m_window->Zoom();
    ExportRequest request{m_logPath.toStdString(), path.toStdString(), std::nullopt, std::nullopt};
    if (zoom) {
        request.from = zoom->from;
        request.to = zoom->to;
    }
    if (Refused(ExportClash(request, {})))
        return false;
    std::string error, warning;
    const bool written = ExportLog(request, &error, &warning);
    ShowOutcome(written, path, error, warning);
    return written;
}

// PlotLogToPng opens the log by its path and reads it afresh, so the picture can hold lines
// appended since the window last read it. The size comes from the child widget named "chart", so
// that object name must stay as it is.
bool WholeRunResults::SavePictureTo(const QString& path)
{
    const QSize size = m_window->findChild<QWidget*>(QStringLiteral("chart"))->size(); // what the window draws
    PlotRequest request{m_logPath.toStdString(), path.toStdString(), size.width(), size.height(), std::nullopt,
                        std::nullopt};
    if (const auto& zoom = m_window->Zoom()) {
        request.from = zoom->from;
        request.to = zoom->to;
    }
    request.clock = m_window->ClockTimeChosen(); // as the window shows it
    // This has to come before the drawing: PlotLogToPng does not itself compare the output with
    // the log. No option was typed here, hence the empty name.
    if (Refused(PlotClash(request, {})))
        return false;
    std::string error, notes;
    // Status 1 (cannot read or write) and 2 (size too small) both count as not written; the text
    // in error tells them apart.
    const bool written = PlotLogToPng(request, &error, &notes) == 0;
    ShowOutcome(written, path, error, notes);
    return written;
}

// Nothing is written, and the last outcome stays as it was.
bool WholeRunResults::Refused(const std::string& refusal)
{
    if (refusal.empty())
        return false;
    tellRefusal(QString::fromStdString(refusal));
    return true;
}

// On failure only the error is shown and a warning is dropped; on success the warning follows the
// file's name in brackets.
void WholeRunResults::ShowOutcome(bool written, const QString& path, const std::string& error,
                                  const std::string& warning)
{
    if (!written)
        m_outcome->setText(QString::fromStdString(error));
    else
        m_outcome->setText(QStringLiteral("Wrote %1").arg(QString::fromStdString(PrintableName(path.toStdString()))) +
                           (warning.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(warning))));
}

} // namespace vesk
