// The Setup dialog's device row and file row: what the chosen port stands
// for, and where the log will go.
#include "measurement/setup_dialog/com_port_dlg.h"

#include "measurement/log/output_file.h"
#include "ui_setup_dialog.h"

#include <QDir>
#include <QMenu>

void CComPortDlg::ConnectRows()
{
    auto* menu = new QMenu(m_ui->deviceButton);
    m_ui->deviceButton->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &CComPortDlg::FillDeviceMenu);
    connect(m_ui->portCombo, &QComboBox::currentIndexChanged, this, &CComPortDlg::ShowPortDevice);
    connect(m_ui->deviceEdit, &QLineEdit::textChanged, this, &CComPortDlg::ShowDeviceInfo);
    connect(m_ui->browseButton, &QPushButton::clicked, this, &CComPortDlg::BrowseForFile);
    connect(m_ui->fileEdit, &QLineEdit::textChanged, this, &CComPortDlg::ShowFullPath);
}

void CComPortDlg::SetPortChoices(const vesk::PortChoices& choices)
{
    m_portChoices = choices;
    ShowPortDevice(m_ui->portCombo->currentIndex());
}

// Choosing another port shows the device that port stands for now.
void CComPortDlg::ShowPortDevice(int index)
{
    const vesk::PortChoice* choice = ChoiceAt(index);
    m_ui->deviceEdit->setText(choice ? QString::fromStdString(choice->device) : QString());
    // A port bound on the command line keeps its device until Vesk ends.
    const bool changeable = choice && !choice->fixed;
    m_ui->deviceEdit->setEnabled(changeable);
    m_ui->deviceButton->setEnabled(changeable);
}

void CComPortDlg::ShowDeviceInfo()
{
    const QString device = m_ui->deviceEdit->text().trimmed();
    QString info = device.isEmpty() ? QString() : vesk::DescribeDevice(m_devices, device);
    const vesk::PortChoice* choice = ChoiceAt(m_ui->portCombo->currentIndex());
    if (choice && choice->fixed)
        info += QStringLiteral(" (set on the command line)");
    m_ui->deviceInfoLabel->SetFullText(info);
}

// Listed afresh at every opening of the list: an adapter may have been
// plugged in while the dialog was open.
void CComPortDlg::FillDeviceMenu()
{
    m_devices = m_deviceLister();
    QMenu* menu = m_ui->deviceButton->menu();
    menu->clear();
    for (const vesk::SerialDevice& device : m_devices) {
        QString text = device.path;
        if (!device.description.isEmpty())
            text += QStringLiteral("  \u2014  ") + device.description;
        QAction* action = menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this, [this, path = device.path] { m_ui->deviceEdit->setText(path); });
    }
    if (m_devices.isEmpty())
        menu->addAction(QStringLiteral("No serial devices found"))->setEnabled(false);
    ShowDeviceInfo();
}

void CComPortDlg::BrowseForFile()
{
    const QString name = m_ui->fileEdit->text();
    const QString start = name.isEmpty() ? QDir::currentPath() : QString::fromStdString(vesk::FullPath(name.toStdString()));
    const QString chosen = m_fileChooser(start);
    if (!chosen.isEmpty())
        m_ui->fileEdit->setText(chosen);
}

// A relative name is taken from the current directory, as the log file is
// opened; the whole path is shown so that the log can be found later.
void CComPortDlg::ShowFullPath(const QString& name)
{
    m_ui->filePathLabel->SetFullText(
        name.isEmpty() ? QString() : QStringLiteral("Full path: ") + QString::fromStdString(vesk::FullPath(name.toStdString())));
}
