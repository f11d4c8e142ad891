#include "app/held_lines_question.h"

#include "common/number_format.h"
#include "measurement/log/output_clash.h"
#include "measurement/run/measurement_run.h"

#include <QScopedValueRollback>

namespace vesk {

HeldLinesQuestion::HeldLinesQuestion(MeasurementRun& run, const Ask& ask, const ChooseFile& chooseFile)
    : m_run(run), m_ask(ask), m_chooseFile(chooseFile)
{
}

bool HeldLinesQuestion::Pending() const
{
    return m_run.Log().HeldCount() > 0 && !m_discarded;
}

// A run may go on while the box is open (ticks are not held up by it), so
// the count is read again after each answer.
bool HeldLinesQuestion::Settle(const std::function<void()>& endRun)
{
    if (m_asking)
        return false;
    const QScopedValueRollback asking(m_asking, true);
    QString failure; // why the latest Save failed, said in the next box
    while (Pending()) {
        const std::size_t count = m_run.Log().HeldCount();
        const QString text = failure.isEmpty() ? Text() : failure + QStringLiteral("\n\n") + Text();
        const HeldLinesChoice choice = m_ask(text, count);
        if (choice == HeldLinesChoice::Cancel)
            return false;
        Answer(choice, count, endRun, &failure);
    }
    return true;
}

// Carries out Save or Discard. The lines stay pending, and the question is
// asked again, when no file was chosen, the file was refused or the save
// failed (*failure says why) or more lines are held than the Discard button
// named.
void HeldLinesQuestion::Answer(HeldLinesChoice choice, std::size_t count, const std::function<void()>& endRun,
                               QString* failure)
{
    const QString target = choice == HeldLinesChoice::Save ? m_chooseFile() : QString();
    if (choice == HeldLinesChoice::Save && target.isEmpty())
        return;
    // Refused before the run ends: the log and the files beside it are no
    // place for its lines, and a refusal changes nothing.
    const std::string refused =
        target.isEmpty() ? std::string()
                         : RefusedOutput({}, target.toStdString(), m_run.Log().Path(), "the log of this run");
    if (!refused.empty()) {
        *failure = QString::fromStdString(refused);
        return;
    }
    if (m_run.State().running && endRun)
        endRun(); // its last try may write some or all of them to the log
    failure->clear();
    if (choice == HeldLinesChoice::Discard) {
        m_discarded = m_run.Log().HeldCount() == count;
        return;
    }
    std::string error;
    if (m_run.Log().HeldCount() > 0 && !m_run.SaveHeldLines(target.toStdString(), &error))
        *failure = QStringLiteral("Can't save the lines to %1: %2").arg(target, QString::fromStdString(error));
}

QString HeldLinesQuestion::Text() const
{
    const DataLog& log = m_run.Log();
    return QStringLiteral("%1 could not be written to %2: %3")
        .arg(QString::fromStdString(Counted(log.HeldCount(), "log line", "log lines")),
             QString::fromStdString(log.Path()), QString::fromStdString(log.HeldReason()));
}

} // namespace vesk
