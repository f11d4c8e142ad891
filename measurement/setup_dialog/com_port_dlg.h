#pragma once
#include "measurement/line/port_bindings.h"
#include "measurement/setup_dialog/serial_devices.h"
#include "measurement/dialog_rules/field_rules.h"
#include "measurement/run/setup_settings.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLineEdit;
namespace Ui { class CComPortDlg; }

// The Setup dialog: the settings of one measurement run. Build a fresh one for
// every Start, pre-set m_nPort, call DoModal() and, after IDOK, read the
// members or Settings().
class CComPortDlg : public QDialog {
    Q_OBJECT

public:
    // Results of DoModal().
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // Receives the validation message of a refused OK. The default shows a
    // modal warning box captioned "Vesk"; tests put their own in.
    using MessageSink = std::function<void(const QString& message)>;
    // Asks for the output file, starting at the given path; empty when
    // the user cancels. The default is the platform's save-file dialog.
    using FileChooser = std::function<QString(const QString& start)>;
    // The serial devices present, for the device list.
    using DeviceLister = std::function<QList<vesk::SerialDevice>()>;

    explicit CComPortDlg(QWidget* parent = nullptr);
    ~CComPortDlg() override;

    // Shows the dialog modally; IDOK after a successful OK, IDCANCEL after
    // Cancel, Escape or the close box.
    int DoModal();

    // Moves values between the members and the controls: save=false loads the
    // controls, save=true reads and checks them. On the first refused field it
    // reports the message, selects that edit's text and returns false; the
    // later fields are not read.
    bool DoDataExchange(bool save);

    // The members as a plain value struct, for the run to copy.
    vesk::SetupSettings Settings() const;

    // The devices COM1..COM4 stand for now. The device row shows the chosen
    // port's; OK binds the chosen port to the device shown there.
    void SetPortChoices(const vesk::PortChoices& choices);
    // After IDOK: the chosen port's number and its new device, when the
    // user bound it to another one.
    std::optional<std::pair<int, std::string>> NewBinding() const;

    void SetMessageSink(MessageSink sink);
    void SetFileChooser(FileChooser chooser);
    void SetDeviceLister(DeviceLister lister);

    // The run's settings; public so the caller can pre-set and read them.
    int m_nPort = 0;            // 0..3 for COM1..COM4, -1 when none is selected
    QString m_strFile;          // output file, as typed
    int m_nMeasTime = 1000;     // s, 10..10000000
    int m_nInterval = 1;        // s between samples, 1..1000
    double m_dVoltage = 0.5;    // V, -10..10
    QString m_strDevice;        // the chosen port's device as typed; empty: as bound

public slots:
    void accept() override;
    void setVisible(bool visible) override;

private:
    bool ExchangeInt(bool save, QLineEdit* edit, int& value, vesk::IntRange range);
    bool ExchangeDouble(bool save, QLineEdit* edit, double& value, vesk::NumberRange range);
    bool ExchangeDevice(bool save);
    bool Refuse(QLineEdit* edit, const QString& message);
    // The port at a combo index; none for no selection.
    const vesk::PortChoice* ChoiceAt(int index) const;

    // The device row (com_port_dlg_rows.cpp).
    void ConnectRows();
    void ShowPortDevice(int index);
    void ShowDeviceInfo();
    void FillDeviceMenu();
    // The file row.
    void BrowseForFile();
    void ShowFullPath(const QString& name);

    std::unique_ptr<Ui::CComPortDlg> m_ui;
    MessageSink m_messageSink;
    FileChooser m_fileChooser;
    DeviceLister m_deviceLister;
    vesk::PortChoices m_portChoices;
    QList<vesk::SerialDevice> m_devices;
};
