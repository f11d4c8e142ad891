/*
 * Builds and runs the modal question about held log lines and maps the button pressed to a
 * HeldLinesChoice. The count on the Discard button is fixed when the box opens, which lets the
 * caller notice lines held since.
 */
#include "app/held_lines_box.h"

#include "common/app_identity.h"
#include "common/number_format.h"

#include <QMessageBox>
#include <QPushButton>

namespace vesk {

QString DiscardButtonText(std::size_t count)
{
    return QStringLiteral("Discard %1").arg(QString::fromStdString(Counted(count, "Line", "Lines")));
}

HeldLinesChoice AskAboutHeldLines(QWidget* parent, const QString& text, std::size_t count)
{
    QMessageBox box(QMessageBox::Warning, QLatin1String(kAppName), text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QMessageBox::Save);
    QPushButton* discard = box.addButton(DiscardButtonText(count), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Compared by pointer, since the Discard button has its own text and no standard button code
    // that exec() could return.
    if (box.clickedButton() == save)
        return HeldLinesChoice::Save;
    if (box.clickedButton() == discard)
        return HeldLinesChoice::Discard;
    return HeldLinesChoice::Cancel; // Cancel, Escape or the title bar's close
}

} // namespace vesk
