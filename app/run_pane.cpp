/*
 * Keeps three panels in the status bar in step with a measurement. Show refills them and decides
 * which are visible; Texts reads back what Show left. During a run all three may appear, while
 * afterwards only the middle one does, its path replaced by the end notice.
 */
#include "app/run_pane.h"

#include "measurement/setup_dialog/elided_label.h"
#include "measurement/run/measurement_run.h"
#include "measurement/words/alarm_words.h"

#include <QStatusBar>

namespace vesk {
namespace {

constexpr int kPathMaxWidthPx = 360; // the message pane keeps the rest

// Hidden before it is added, so that no empty panel appears until Show has something to put in it.
// Returns the same label, which makes the cast back to ElidedLabel in the constructor valid.
QLabel* AddPart(QStatusBar* bar, QLabel* label)
{
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->hide();
    bar->addPermanentWidget(label);
    return label;
}

} // namespace

// The members are initialised in the order the class declares them, and that order sets the panels
// from left to right.
RunPane::RunPane(QStatusBar* bar)
    : m_samples(AddPart(bar, new QLabel(bar))),
      m_path(static_cast<ElidedLabel*>(AddPart(bar, new ElidedLabel(bar)))),
      m_timeLeft(AddPart(bar, new QLabel(bar)))
{
    m_path->setMaximumWidth(kPathMaxWidthPx);
}

void RunPane::Show(const MeasurementRun& run, RunEnd end, bool noticeShown)
{
    const bool running = run.State().running != 0;
    const RunAccount account = run.Account();
    // The log's lines count from Start; the wall clock is on hover.
    const QString times = QString::fromStdString(WithLimits(RunTimes(account), account.limits));
    if (running) {
        const RunProgress progress = ProgressOf(run.State(), account);
        m_samples->setText(QString::fromStdString(progress.samples));
        m_path->SetFullText(QString::fromStdString(progress.path));
        m_timeLeft->setText(QString::fromStdString(progress.timeLeft));
        m_samples->setToolTip(times);
        m_timeLeft->setToolTip(times);
    } else {
        m_path->SetFullText(QString::fromStdString(RunEndNotice(account, end)));
        // Set after the text, because the tooltip repeats the notice in full above the times.
        if (end != RunEnd::None && !times.isEmpty())
            m_path->setToolTip(m_path->FullText() + QLatin1Char('\n') + times);
    }
    m_samples->setVisible(running);
    // The message pane's notice needs the room, and after a run it is the
    // end notice itself.
    m_path->setVisible(!noticeShown && !m_path->FullText().isEmpty());
    m_timeLeft->setVisible(running);
}

QStringList RunPane::Texts() const
{
    QStringList texts;
    // Asks whether the part would show within its parent, so the answer holds even while the
    // window itself is not on screen.
    if (m_samples->isVisibleTo(m_samples->parentWidget()))
        texts << m_samples->text();
    if (m_path->isVisibleTo(m_path->parentWidget()))
        texts << m_path->FullText();
    if (m_timeLeft->isVisibleTo(m_timeLeft->parentWidget()))
        texts << m_timeLeft->text();
    return texts;
}

} // namespace vesk
