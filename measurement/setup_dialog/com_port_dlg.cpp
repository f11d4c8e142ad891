#include "measurement/setup_dialog/com_port_dlg.h"

#include "common/app_identity.h"
#include "measurement/dialog_rules/dialog_parse.h"
#include "measurement/dialog_rules/field_rules.h"
#include "ui_setup_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {


void ShowWarningBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(vesk::kAppName), message,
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
    // Start asks before a file with data in it is replaced, so the file
    // dialog does not ask as well.
    m_fileChooser = [this](const QString& start) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Output file"), start,
                                            QStringLiteral("All Files (*)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    m_deviceLister = [] { return vesk::ListSerialDevices(); };
    ConnectRows();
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
        m_devices = m_deviceLister();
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
    if (save)
        m_nPort = m_ui->portCombo->currentIndex();
    else
        m_ui->portCombo->setCurrentIndex(m_nPort);
    if (!ExchangeDevice(save))
        return false;
    if (save)
        m_strFile = m_ui->fileEdit->text();
    else
        m_ui->fileEdit->setText(m_strFile);
    return ExchangeInt(save, m_ui->measTimeEdit, m_nMeasTime, vesk::kMeasurementTimeRange)
        && ExchangeInt(save, m_ui->intervalEdit, m_nInterval, vesk::kIntervalRange)
        && ExchangeDouble(save, m_ui->voltageEdit, m_dVoltage, vesk::kOutputVoltageRange);
}

bool CComPortDlg::ExchangeInt(bool save, QLineEdit* edit, int& value, vesk::IntRange range)
{
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    // The same rule and messages as the command line of a run without a window.
    if (const auto refused = vesk::CheckIntField(edit->text().toStdString(), range, &value))
        return Refuse(edit, QString::fromStdString(*refused));
    return true;
}

bool CComPortDlg::ExchangeDouble(bool save, QLineEdit* edit, double& value, vesk::NumberRange range)
{
    if (!save) {
        edit->setText(QString::fromStdString(vesk::FormatDialogDouble(value)));
        return true;
    }
    const auto scanned = vesk::ScanDialogDouble(edit->text().toStdString());
    if (!scanned)
        return Refuse(edit, QStringLiteral("Please enter a number."));
    // The same rule and message as a run record's voltage read back.
    if (const auto refused = vesk::CheckNumberValue(*scanned, range))
        return Refuse(edit, QString::fromStdString(*refused));
    value = *scanned;
    return true;
}

// The chosen port's device, checked when it is bound: a device that is not
// there now will not open at Start either. The system's default device is
// left to the open, which says why it failed.
bool CComPortDlg::ExchangeDevice(bool save)
{
    if (!save) {
        if (!m_strDevice.isEmpty())
            m_ui->deviceEdit->setText(m_strDevice); // as typed before, over the bound one
        ShowDeviceInfo();
        return true;
    }
    m_strDevice = m_ui->deviceEdit->text().trimmed();
    const vesk::PortChoice* choice = ChoiceAt(m_nPort);
    if (!choice)
        return true;
    const bool rebound = !m_strDevice.isEmpty() && m_strDevice.toStdString() != choice->device;
    const QString device = rebound ? m_strDevice : QString::fromStdString(choice->device);
    if ((!rebound && !choice->bound) || QFileInfo::exists(device))
        return true;
    return Refuse(m_ui->deviceEdit,
                  QStringLiteral("%1 is bound to %2, which is not present. Plug in the adapter "
                                 "or choose another device.")
                      .arg(m_ui->portCombo->currentText(), device));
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

std::optional<std::pair<int, std::string>> CComPortDlg::NewBinding() const
{
    const vesk::PortChoice* choice = ChoiceAt(m_nPort);
    if (!choice || m_strDevice.isEmpty())
        return std::nullopt;
    const std::string device = m_strDevice.toStdString();
    if (choice->fixed || device == choice->device)
        return std::nullopt;
    return std::make_pair(m_nPort + 1, device);
}

const vesk::PortChoice* CComPortDlg::ChoiceAt(int index) const
{
    if (index < 0 || index >= vesk::PortMap::kPortCount)
        return nullptr;
    return &m_portChoices[static_cast<std::size_t>(index)];
}

void CComPortDlg::SetMessageSink(MessageSink sink)
{
    m_messageSink = std::move(sink);
}

void CComPortDlg::SetFileChooser(FileChooser chooser)
{
    m_fileChooser = std::move(chooser);
}

void CComPortDlg::SetDeviceLister(DeviceLister lister)
{
    m_deviceLister = std::move(lister);
}
