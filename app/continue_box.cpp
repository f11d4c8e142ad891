/*
 * Builds a question with three buttons, blocks in exec() until it is answered, and turns the
 * clicked button into a ContinueChoice.
 */
#include "app/continue_box.h"

#include "common/app_identity.h"

#include <QMessageBox>
#include <QPushButton>

namespace vesk {

ContinueChoice AskContinue(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QLatin1String(kAppName), text, QMessageBox::NoButton, parent);
    QPushButton* go = box.addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    QPushButton* no = box.addButton(QMessageBox::No);
    // Enter on the default button and Escape both give No, so emptying the file takes a deliberate
    // choice.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // With custom buttons exec() returns an opaque value, so the clicked pointer is compared.
    if (box.clickedButton() == go)
        return ContinueChoice::Continue;
    if (box.clickedButton() == replace)
        return ContinueChoice::Replace;
    return ContinueChoice::No; // No, Escape or the title bar's close
}

} // namespace vesk
