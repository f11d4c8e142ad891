/*
 * Fills a small fixed-size dialog with the program's name, version and icon.
 */
#include "app/about_dialog.h"

#include "common/app_identity.h"
#include "ui_about_dialog.h"

namespace vesk {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
    m_ui->version->setText(QStringLiteral("%1 Version %2").arg(QLatin1String(kAppName), QLatin1String(kAppVersion)));
    m_ui->icon->setPixmap(windowIcon().pixmap(32, 32));
    setFixedSize(sizeHint());
}

// Defaulted here, where the generated form is a complete type that unique_ptr can delete.
CAboutDlg::~CAboutDlg() = default;

} // namespace vesk
