#pragma once
#include "setup_settings.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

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

    void SetMessageSink(MessageSink sink);

    // The run's settings; public so the caller can pre-set and read them.
    int m_nPort = 0;            // 0..3 for COM1..COM4, -1 when none is selected
    QString m_strFile;          // output file, as typed
    int m_nMeasTime = 1000;     // s, 10..10000000
    int m_nInterval = 1;        // s between samples, 1..1000
    double m_dVoltage = 0.5;    // V, -10..10

public slots:
    void accept() override;
    void setVisible(bool visible) override;

private:
    bool ExchangeInt(bool save, QLineEdit* edit, int& value, int min, int max);
    bool ExchangeDouble(bool save, QLineEdit* edit, double& value, double min, double max);
    bool Refuse(QLineEdit* edit, const QString& message);

    std::unique_ptr<Ui::CComPortDlg> m_ui;
    MessageSink m_messageSink;
};
