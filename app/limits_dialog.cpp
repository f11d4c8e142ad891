/*
 * Lets the user type the limits and the alarm command, and closes with OK only when all of them
 * can be read. The constructor fills four edits in the order low, high, stale, command, and the
 * other methods rely on those indexes. accept() reads them through Choice(), stores the parsed
 * results in m_limits and m_words, and sends a refusal through Refuse().
 */
#include "app/limits_dialog.h"

#include "app/alarm/command_words.h"
#include "common/app_identity.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace vesk {

LimitsDialog::LimitsDialog(const LimitsChoice& choice, int interval, QWidget* parent)
    : QDialog(parent), m_interval(interval)
{
    setWindowTitle(QStringLiteral("Limits"));
    auto* form = new QFormLayout(this);
    const QString texts[4] = {QString::fromStdString(choice.texts.low), QString::fromStdString(choice.texts.high),
                              QString::fromStdString(choice.texts.stale), choice.command};
    const char* labels[4] = {"Low limit [Ohm]:", "High limit [Ohm]:", "Silent after [s]:", "Command:"};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(texts[i], this);
        form->addRow(QString::fromLatin1(labels[i]), m_edits[i]);
    }
    // Only a hint, twice the interval: 10 s between samples shows "at least 20". The check itself
    // is made on OK.
    m_edits[2]->setPlaceholderText(QStringLiteral("at least %1").arg(2 * interval));
    m_edits[3]->setPlaceholderText(QStringLiteral("run at each event, without a shell"));
    m_edits[3]->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitsDialog::reject);
    form->addRow(buttons);
    m_sink = [this](const QString& message) { QMessageBox::warning(this, QLatin1String(kAppName), message); };
}

LimitsChoice LimitsDialog::Choice() const
{
    // Only the command is trimmed, so one of nothing but blanks counts as empty.
    return {{m_edits[0]->text().toStdString(), m_edits[1]->text().toStdString(), m_edits[2]->text().toStdString()},
            m_edits[3]->text().trimmed()};
}

// The first refused field keeps the dialog open with its text selected.
void LimitsDialog::accept()
{
    const LimitsChoice choice = Choice();
    if (const auto refused = CheckLimitTexts(choice.texts, m_interval, &m_limits)) {
        // The field's value serves as the index, so LimitField must keep the order of the first
        // three edits.
        Refuse(m_edits[static_cast<int>(refused->field)], QString::fromStdString(refused->message));
        return;
    }
    // Cleared first, so a dialog accepted again with an empty command does not keep the earlier
    // words.
    m_words.reset();
    if (!choice.command.isEmpty()) {
        QString error;
        m_words = SplitCommandWords(choice.command, &error);
        if (!m_words) {
            Refuse(m_edits[3], QStringLiteral("The command cannot be read: %1.").arg(error));
            return;
        }
    }
    QDialog::accept();
}

bool LimitsDialog::Refuse(QLineEdit* edit, const QString& message)
{
    // The default sink blocks until its box is closed, so the focus is set after it and stays on
    // the field.
    m_sink(message);
    edit->setFocus();
    edit->selectAll();
    return false;
}

} // namespace vesk
