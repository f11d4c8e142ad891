#include "com_port_dlg.h"

#include "dialog_parse.h"
#include "ui_setup_dialog.h"

#include <QMessageBox>

namespace {

const char* const kAppName = "Vesk";

void ShowWarningBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppName), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

CComPortDlg::CComPortDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CComPortDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CComPortDlg::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CComPortDlg::reject);
    m_messageSink = [this](const QString& message) { ShowWarningBox(this, message); };
}

CComPortDlg::~CComPortDlg() = default;

int CComPortDlg::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CComPortDlg::setVisible(bool visible)
{
    // Opening loads the controls and puts the focus on OK, so that Enter takes
    // the values shown at once.
    if (visible && !isVisible()) {
        DoDataExchange(false);
        m_ui->okButton->setFocus();
    }
    QDialog::setVisible(visible);
}

void CComPortDlg::accept()
{
    if (DoDataExchange(true))
        QDialog::accept();
}

bool CComPortDlg::DoDataExchange(bool save)
{
    if (save) {
        m_nPort = m_ui->portCombo->currentIndex();
        m_strFile = m_ui->fileEdit->text();
    } else {
        m_ui->portCombo->setCurrentIndex(m_nPort);
        m_ui->fileEdit->setText(m_strFile);
    }
    return ExchangeInt(save, m_ui->measTimeEdit, m_nMeasTime, 10, 10000000)
        && ExchangeInt(save, m_ui->intervalEdit, m_nInterval, 1, 1000)
        && ExchangeDouble(save, m_ui->voltageEdit, m_dVoltage, -10.0, 10.0);
}

bool CComPortDlg::ExchangeInt(bool save, QLineEdit* edit, int& value, int min, int max)
{
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    const auto scanned = vesk::ScanDialogInt(edit->text().toStdString());
    if (!scanned)
        return Refuse(edit, QStringLiteral("Please enter an integer."));
    // A text beyond 32 bits is out of every range below: it gets the range
    // message and leaves the member as it was.
    if (*scanned < min || *scanned > max)
        return Refuse(edit, QStringLiteral("Please enter an integer between %1 and %2.")
                                .arg(min).arg(max));
    value = static_cast<int>(*scanned);
    return true;
}

bool CComPortDlg::ExchangeDouble(bool save, QLineEdit* edit, double& value, double min, double max)
{
    if (!save) {
        edit->setText(QString::fromStdString(vesk::FormatDialogDouble(value)));
        return true;
    }
    const auto scanned = vesk::ScanDialogDouble(edit->text().toStdString());
    if (!scanned)
        return Refuse(edit, QStringLiteral("Please enter a number."));
    if (*scanned < min || *scanned > max)
        return Refuse(edit, QStringLiteral("Please enter a number between %1 and %2.")
                                .arg(QString::fromStdString(vesk::FormatDialogDouble(min)),
                                     QString::fromStdString(vesk::FormatDialogDouble(max))));
    value = *scanned;
    return true;
}

bool CComPortDlg::Refuse(QLineEdit* edit, const QString& message)
{
    m_messageSink(message);
    edit->setFocus();
    edit->selectAll();
    return false;
}

vesk::SetupSettings CComPortDlg::Settings() const
{
    vesk::SetupSettings settings;
    settings.portIndex = m_nPort;
    settings.interval = m_nInterval;
    settings.measurementTime = m_nMeasTime;
    settings.outputFile = m_strFile.toStdString();
    settings.voltage = m_dVoltage;
    return settings;
}

void CComPortDlg::SetMessageSink(MessageSink sink)
{
    m_messageSink = std::move(sink);
}
