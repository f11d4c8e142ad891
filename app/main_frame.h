#pragma once
#include "app/notice_label.h"
#include "app/run_pane.h"
#include "app/vesk_doc.h"
#include "app/vesk_view.h"

#include <QHash>
#include <QMainWindow>
#include <optional>
#include <memory>

class QLabel;
class QMenu;

namespace vesk {

// The main window: menu bar, accelerators, status bar, and the routing of
// every command to the view, the document or the frame itself.
class WholeRunWindow;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CVeskDoc& doc, CVeskView* view, QWidget* parent = nullptr);

    // Runs one command as the menu or an accelerator would.
    void OnCommand(int id);
    // Brings a menu's items up to date, as just before it opens.
    void UpdateMenu(QMenu* menu);

    QAction* Action(int id) const { return m_actions.value(id); }
    QString PaneText(int pane) const;
    // The run pane's whole texts, left to right; empty when it is hidden.
    QStringList RunPaneTexts() const { return m_runPane->Texts(); }
    void UpdateTitle();

    // Shows the log in the Whole Run window, opening the window if needed.
    void ShowWholeRun(const QString& path);
    // A file that is a Vesk log also opens there.
    void ShowLogIfItIsOne(const QString& path);
    WholeRunWindow* WholeRun() const { return m_wholeRun; }

    std::function<QString()> chooseOpenFile;
    std::function<void()> showAbout;
    // Measurement > Add Note...: the note's text, none on Cancel.
    std::function<std::optional<QString>()> askNote;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildAccelerators();
    void BuildStatusBar();
    void ShowIdleText();
    void ShowRunPane();
    void ShowNow(const QString& text);
    void UpdateKeyPanes();
    void OnUpdateCommand(int id, QAction* action);
    void FollowRun();
    void AddNote();

    CVeskDoc& m_doc;
    CVeskView* m_view;
    QHash<int, QAction*> m_actions;
    NoticeLabel* m_paneText = nullptr;
    std::unique_ptr<RunPane> m_runPane;
    bool m_noticeShown = false; // the message pane holds a notice, as ShowIdleText last found
    QLabel* m_keyPanes[3] = {};
    WholeRunWindow* m_wholeRun = nullptr; // made on first use, a child of this window
    std::string m_runLog; // the log of the current or the last run that started
};

} // namespace vesk
