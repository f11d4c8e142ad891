/*
 * Declares a dialog that owns its generated form through a pointer to a forward-declared type.
 */
#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class CAboutDlg; }

namespace vesk {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};

} // namespace vesk
