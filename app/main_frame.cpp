#include "app/main_frame.h"

#include "app/about_dialog.h"
#include "app/command_ids.h"
#include "app/key_locks.h"
#include "app/string_table.h"
#include "app/screen_fit.h"
#include "app/whole_run_window.h"
#include "common/printable_name.h"
#include "measurement/log/log_reader.h"
#include "measurement/log/run_notes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace vesk {
namespace {

struct MenuEntry {
    const char* popup;
    const char* text; // nullptr: separator
    int id;
};

constexpr MenuEntry kMenu[] = {
    {"&File", "E&xit", cmd::AppExit},
    {"Measurement", "Start", cmd::MeasurementStart},
    {"Measurement", "Stop", cmd::MeasurementStop},
    {"Measurement", nullptr, 0},
    {"Measurement", "Limits...", cmd::MeasurementLimits},
    {"Measurement", "Add Note...", cmd::MeasurementAddNote},
    {"&View", "&Toolbar", cmd::ViewToolbar},
    {"&View", "&Status Bar", cmd::ViewStatusBar},
    {"&View", nullptr, 0},
    {"&View", "Channel 1", cmd::Channel1},
    {"&View", "Channel 2", cmd::Channel1 + 1},
    {"&View", "Channel 3", cmd::Channel1 + 2},
    {"&View", "Channel 4", cmd::Channel4},
    {"&View", nullptr, 0},
    {"&View", "Whole Run", cmd::ViewWholeRun},
    {"&Help", "&About Vesk...", cmd::AppAbout},
};

struct Accelerator {
    QKeyCombination keys;
    int id;
};

// Editing and pane keys have no handler here and do nothing, as in any
// document window without a selection or panes.
const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, cmd::FileNew},
    {Qt::CTRL | Qt::Key_O, cmd::FileOpen},
    {Qt::CTRL | Qt::Key_S, cmd::FileSave},
    {Qt::CTRL | Qt::Key_Z, cmd::EditUndo},
    {Qt::CTRL | Qt::Key_X, cmd::EditCut},
    {Qt::CTRL | Qt::Key_C, cmd::EditCopy},
    {Qt::CTRL | Qt::Key_V, cmd::EditPaste},
    {Qt::ALT | Qt::Key_Backspace, cmd::EditUndo},
    {Qt::SHIFT | Qt::Key_Delete, cmd::EditCut},
    {Qt::CTRL | Qt::Key_Insert, cmd::EditCopy},
    {Qt::SHIFT | Qt::Key_Insert, cmd::EditPaste},
    {QKeyCombination(Qt::Key_F6), cmd::NextPane},
    {Qt::SHIFT | Qt::Key_F6, cmd::PrevPane},
};

} // namespace

CMainFrame::CMainFrame(CVeskDoc& doc, CVeskView* view, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_view(view)
{
    setCentralWidget(m_view);
    BuildMenus();
    BuildAccelerators();
    BuildStatusBar();
    connect(m_view, &CVeskView::runChanged, this, &CMainFrame::ShowIdleText);
    connect(m_view, &CVeskView::runChanged, this, &CMainFrame::FollowRun);
    connect(m_view, &CVeskView::runTicked, this, &CMainFrame::FollowRun);
    connect(m_view, &CVeskView::runTicked, this, &CMainFrame::ShowRunPane);
    connect(m_view, &CVeskView::waitingForInstrument, this, &CMainFrame::ShowNow);
    chooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("All Files (*)"));
    };
    m_doc.chooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("All Files (*)"));
    };
    askNote = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Add Note"),
                                                   QStringLiteral("Note at this time of the run:"),
                                                   QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    showAbout = [this] {
        CAboutDlg about(this);
        about.exec();
    };
    UpdateTitle();
    // The layout's size, but never larger than the screen: at a scale factor
    // of 2 it would be 1320x1120 device pixels.
    resize(FittedToScreen(QSize(660, 560), QSize(), screen()));
}

void CMainFrame::BuildMenus()
{
    QHash<QString, QMenu*> popups;
    for (const MenuEntry& entry : kMenu) {
        QMenu*& popup = popups[entry.popup];
        if (!popup) {
            popup = menuBar()->addMenu(QString::fromLatin1(entry.popup));
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenu(popup); });
            connect(popup, &QMenu::aboutToHide, this, &CMainFrame::ShowIdleText);
            popup->installEventFilter(this);
        }
        if (!entry.text) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
        // Items without a text of their own leave the status pane empty.
        action->setStatusTip(StatusPrompt(entry.id));
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions.insert(id, action);
    }
}

void CMainFrame::BuildAccelerators()
{
    for (const Accelerator& accel : kAccelerators) {
        auto* shortcut = new QShortcut(QKeySequence(accel.keys), this);
        const int id = accel.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

void CMainFrame::BuildStatusBar()
{
    m_paneText = new NoticeLabel(this);
    statusBar()->addWidget(m_paneText, 1);
    m_runPane = std::make_unique<RunPane>(statusBar());
    const int ids[3] = {cmd::IndicatorCaps, cmd::IndicatorNum, cmd::IndicatorScroll};
    for (int i = 0; i < 3; ++i) {
        m_keyPanes[i] = new QLabel(this);
        m_keyPanes[i]->setAlignment(Qt::AlignCenter);
        m_keyPanes[i]->setMinimumWidth(m_keyPanes[i]->fontMetrics().horizontalAdvance(LoadString(ids[i])) + 12);
        m_keyPanes[i]->setFrameShape(QFrame::StyledPanel);
        m_keyPanes[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(m_keyPanes[i]);
    }
    ShowIdleText();
    UpdateKeyPanes();
}

void CMainFrame::ShowIdleText()
{
    const QString problem = m_view->RunProblem();
    m_paneText->setText(problem.isEmpty() ? LoadString(str::Ready) : problem);
    // The whole text also where the pointer rests, as every pane has it.
    m_paneText->setToolTip(problem);
    m_noticeShown = !problem.isEmpty();
    ShowRunPane();
}

void CMainFrame::ShowRunPane()
{
    m_runPane->Show(m_view->Run(), m_view->LastRunEnd(), m_noticeShown);
}

// Painted at once: the thread is about to be held by the instrument.
void CMainFrame::ShowNow(const QString& text)
{
    m_paneText->setText(text);
    m_paneText->setToolTip(text);
    // Laid out and painted now: a notice on two lines makes the bar taller.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    repaint();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_view->OnClose()) {
        event->ignore(); // the user kept the window for the lines still held
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && m_wholeRun)
        m_wholeRun->close(); // the program ends with its main window
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    // The window system's frame is known once the window is on the screen.
    const QSize frame = frameGeometry().size() - size();
    resize(FittedToScreen(size(), frame, screen()));
}

void CMainFrame::ShowWholeRun(const QString& path)
{
    if (!m_wholeRun) {
        m_wholeRun = new WholeRunWindow(this);
        m_wholeRun->UseSettings(m_view->Alarms().Settings());
    }
    // Without a run to show, the window keeps what it shows (a log opened there).
    if (!path.isEmpty() && path != m_wholeRun->LogPath())
        m_wholeRun->ShowLog(path);
    m_wholeRun->show();
    m_wholeRun->raise();
    m_wholeRun->activateWindow();
}

void CMainFrame::ShowLogIfItIsOne(const QString& path)
{
    if (IsLogFile(path.toStdString()))
        ShowWholeRun(path);
}

// A Start that went through: the window shows the new run's log if it was
// showing the run before, and follows it at once on every tick.
void CMainFrame::FollowRun()
{
    const DataLog& log = m_view->Run().Log();
    const bool running = m_view->IsRunning();
    if (!running || log.Path() == m_runLog || log.IsStream()) {
        if (m_wholeRun && m_wholeRun->isVisible() && running)
            m_wholeRun->Follow();
        return;
    }
    const bool showingRun = m_wholeRun && m_wholeRun->LogPath() == QString::fromStdString(m_runLog);
    m_runLog = log.Path();
    if (showingRun)
        m_wholeRun->ShowLog(QString::fromStdString(m_runLog));
}

// A release over an item chooses it. Input that waited while a sample held
// the thread reaches a menu only after the menu opened under a pointer that
// already rests on the item: QMenu then takes the drag there for jitter and
// ignores a release it saw no press or drag for, and the choice (a Stop
// among them) would be lost.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QAction* action = menu ? menu->actionAt(mouse->position().toPoint()) : nullptr;
        if (mouse->button() == Qt::LeftButton && action && action->isEnabled() && !action->isSeparator() &&
            !action->menu()) {
            menu->hide();
            action->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateKeyPanes()
{
    const std::optional<KeyLocks> locks = ReadKeyLocks();
    const bool on[3] = {locks && locks->caps, locks && locks->num, locks && locks->scroll};
    const int ids[3] = {cmd::IndicatorCaps, cmd::IndicatorNum, cmd::IndicatorScroll};
    for (int i = 0; i < 3; ++i) {
        m_keyPanes[i]->setText(on[i] ? LoadString(ids[i]) : QString());
        // Where the platform cannot tell, the room goes to the notices.
        m_keyPanes[i]->setVisible(locks.has_value());
    }
}

QString CMainFrame::PaneText(int pane) const
{
    return pane == 0 ? m_paneText->text() : m_keyPanes[pane - 1]->text();
}

bool CMainFrame::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Prompts show only while a menu is open; otherwise the idle text stands.
        if (QApplication::activePopupWidget())
            m_paneText->setText(static_cast<QStatusTipEvent*>(event)->tip());
        else
            ShowIdleText();
        return true;
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
        UpdateKeyPanes();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void CMainFrame::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            OnUpdateCommand(action->data().toInt(), action);
    }
}

void CMainFrame::OnUpdateCommand(int id, QAction* action)
{
    CCmdUI ui(action);
    if (id >= cmd::Channel1 && id <= cmd::Channel4)
        m_view->OnUpdateChannel(&ui, id - cmd::Channel1);
    else if (id == cmd::MeasurementStart)
        m_view->OnUpdateMeasurementStart(&ui);
    else if (id == cmd::MeasurementStop)
        m_view->OnUpdateMeasurementStop(&ui);
    else if (id == cmd::MeasurementAddNote)
        ui.Enable(m_view->IsRunning()); // a note belongs to a run's timeline
    else if (id == cmd::ViewStatusBar)
        ui.SetCheck(statusBar()->isVisible());
    // Everything else stays enabled and unchecked.
}

void CMainFrame::OnCommand(int id)
{
    if (id >= cmd::Channel1 && id <= cmd::Channel4) {
        m_view->OnChannel(id - cmd::Channel1);
        return;
    }
    switch (id) {
    case cmd::MeasurementStart:
        m_view->OnMeasurementStart();
        break;
    case cmd::MeasurementStop:
        // Offered only while a run is active; an accelerator cannot reach it otherwise.
        if (m_view->IsRunning())
            m_view->OnMeasurementStop();
        break;
    case cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case cmd::AppExit:
        close();
        break;
    case cmd::AppAbout:
        showAbout();
        break;
    case cmd::FileNew:
        m_doc.OnNewDocument();
        UpdateTitle();
        m_view->update();
        break;
    case cmd::FileOpen:
        if (const QString path = chooseOpenFile(); !path.isEmpty() && m_doc.OnOpenDocument(path)) {
            UpdateTitle();
            m_view->update();
            ShowLogIfItIsOne(path);
        }
        break;
    case cmd::MeasurementLimits:
        if (m_view->Alarms().Edit(this))
            ShowIdleText();
        break;
    case cmd::MeasurementAddNote:
        if (m_view->IsRunning())
            AddNote();
        break;
    case cmd::ViewWholeRun:
        ShowWholeRun(QString::fromStdString(m_runLog));
        break;
    case cmd::FileSave:
        if (m_doc.OnSaveDocument())
            UpdateTitle();
        break;
    default:
        break; // the toolbar, editing and pane commands do nothing here
    }
}

void CMainFrame::AddNote()
{
    const std::optional<QString> typed = askNote();
    if (!typed || NoteText(typed->toStdString()).empty())
        return;
    const RunAccount account = m_view->Run().Account();
    const RunNote note = NoteAt(account.started, QDateTime::currentDateTimeUtc(), typed->toStdString());
    std::string error;
    if (!AppendNote(account.lines.path, note, &error))
        m_view->messageBox(QStringLiteral("Can't add the note to %1: %2")
                               .arg(QString::fromStdString(PrintableName(NotesPathFor(account.lines.path))),
                                    QString::fromStdString(error)),
                           LoadString(str::AppName), QString());
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(m_doc.GetTitle() + QStringLiteral(" - ") + LoadString(str::AppName));
}

} // namespace vesk
