// Menus, accelerators, status bar and document commands of the main window.
#include "app/command_ids.h"
#include "tests/app/frame_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

// Works the main window through its actions, menus and keys and checks what a user would notice:
// the title, the status bar, the check marks and whether a run goes on. PresetNextSettings comes
// before Start and supplies the settings for that run, and the choose hooks answer for the file
// choosers, so no test waits at a dialog. Enabled and checked states are read through Updated,
// while Action serves to trigger a command.
TEST_F(FrameTest, StartsReadyUntitledWithStartOfferedAndChannelOneChecked)
{
    EXPECT_EQ(frame->windowTitle().toStdString(), "Untitled - Vesk");
    EXPECT_EQ(frame->PaneText(0).toStdString(), "Ready");
    EXPECT_TRUE(Updated(cmd::MeasurementStart)->isEnabled());
    EXPECT_FALSE(Updated(cmd::MeasurementStop)->isEnabled());
    EXPECT_TRUE(Updated(cmd::Channel1)->isChecked());
    EXPECT_FALSE(Updated(cmd::Channel4)->isChecked());
    QStringList popups;
    for (QAction* a : frame->menuBar()->actions())
        popups << a->text();
    EXPECT_EQ(popups, QStringList({"&File", "Measurement", "&View", "&Help"}));
}

TEST_F(FrameTest, RunSwapsStartAndStopAndChannelRepaints)
{
    QTemporaryDir dir;
    view->PresetNextSettings(SetupSettings{0, 1, 10, dir.filePath("log.txt").toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    ASSERT_EQ(run.running, 1);
    EXPECT_FALSE(Updated(cmd::MeasurementStart)->isEnabled());
    EXPECT_TRUE(Updated(cmd::MeasurementStop)->isEnabled());
    // The channel commands have consecutive ids and m_nChannel counts from 0, so Channel1 + 2
    // selects the third channel and stores 2.
    frame->Action(cmd::Channel1 + 2)->trigger();
    EXPECT_TRUE(Updated(cmd::Channel1 + 2)->isChecked());
    EXPECT_FALSE(Updated(cmd::Channel1)->isChecked());
    EXPECT_EQ(view->Run().m_nChannel, 2);
    frame->Action(cmd::MeasurementStop)->trigger();
    EXPECT_EQ(run.running, 0);
    EXPECT_TRUE(Updated(cmd::MeasurementStart)->isEnabled());
}

TEST_F(FrameTest, ToolbarIsInertAndStatusBarToggles)
{
    QAction* toolbar = Updated(cmd::ViewToolbar);
    // The entry can be chosen but changes nothing: it stays enabled and is still unchecked
    // afterwards.
    toolbar->trigger();
    EXPECT_TRUE(Updated(cmd::ViewToolbar)->isEnabled());
    EXPECT_FALSE(toolbar->isChecked());
    EXPECT_TRUE(Updated(cmd::ViewStatusBar)->isChecked());
    frame->Action(cmd::ViewStatusBar)->trigger();
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_FALSE(Updated(cmd::ViewStatusBar)->isChecked());
    frame->Action(cmd::ViewStatusBar)->trigger();
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(Updated(cmd::ViewStatusBar)->isChecked());
}

TEST_F(FrameTest, EditingAndPaneKeysDoNothing)
{
    // The usual keys for undo, cut, copy and paste, old and new, and F6 for changing panes.
    // Pressing them must not alter the title, the channel, the window or the run.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; } keys[] = {
        {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_F6, Qt::NoModifier}, {Qt::Key_F6, Qt::ShiftModifier},
    };
    for (const auto& k : keys)
        QTest::keyClick(frame.get(), k.key, k.mods);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Untitled - Vesk");
    EXPECT_EQ(view->Run().m_nChannel, 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(run.running, 0);
}

TEST_F(FrameTest, PromptsShowWhileAMenuIsOpen)
{
    QMenu* file = MenuOf(cmd::AppExit);
    // popup returns at once, where exec would hold the test until the menu closed.
    file->popup(frame->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QApplication::activePopupWidget());
    const struct { int id; const char* prompt; } rows[] = {
        {cmd::AppExit, "Quit the application; prompts to save documents"},
        {cmd::MeasurementStart, ""},
        {cmd::Channel1 + 1, ""},
        {cmd::ViewStatusBar, "Show or hide the status bar"},
        {cmd::AppAbout, "Display program information, version number and copyright"},
    };
    for (const auto& row : rows) {
        // Sends the status tip that pointing at the entry would send. A command without a prompt
        // blanks the pane; "Ready" comes back only when the menu closes.
        frame->Action(row.id)->showStatusText(frame.get());
        EXPECT_EQ(frame->PaneText(0).toStdString(), row.prompt) << row.id;
    }
    file->close();
    EXPECT_EQ(frame->PaneText(0).toStdString(), "Ready");
}

TEST_F(FrameTest, NewAndOpenSetTheTitleAndSaveNeverEmptiesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    frame->chooseOpenFile = [&] { return path; };
    QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(frame->windowTitle().toStdString(), "notes.dat - Vesk");
    // The window has a name for the document now, so Save could go straight to that file. Its
    // bytes have to survive.
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    file.close();

    // A run is under way before the new document is made, to show that the two are independent.
    view->PresetNextSettings(SetupSettings{0, 1, 10, dir.filePath("log.txt").toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Untitled - Vesk");
    EXPECT_EQ(run.running, 1) << "a new document leaves the run alone";

    // After New the document has no name, so Save asks for one, and the answer is a file that
    // already has content.
    doc.chooseSaveFile = [&] { return path; };
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me") << "saving an untitled document over a file";
}

TEST_F(FrameTest, StatusBarSaysSoWhileTheInstrumentGivesNoValue)
{
    // One reply for each of the two ticks: the first is no number, the second is 1.5, which clears
    // the message again.
    device.replies = {"?!xyz#\r", "+1.5E+00\r"};
    QTemporaryDir dir;
    view->PresetNextSettings(SetupSettings{0, 1, 10, dir.filePath("log.txt").toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    view->OnTimer(1);
    EXPECT_EQ(frame->PaneText(0).toStdString(),
              "No usable reply from the instrument on COM1 (" + ports.DeviceFor(1) + ")");
    view->OnTimer(1);
    EXPECT_EQ(frame->PaneText(0).toStdString(), "Ready");
}

// Input that waited while a sample held the thread reaches a menu only after
// it opened, under a pointer already resting on Stop: one drag and a
// release. Stop must be chosen all the same.
TEST_F(FrameTest, LateDragAndReleaseOnStopStopsTheRun)
{
    QTemporaryDir dir;
    view->PresetNextSettings(SetupSettings{0, 1, 100, dir.filePath("log.txt").toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    ASSERT_EQ(run.running, 1);
    QMenu* menu = MenuOf(cmd::MeasurementStop);
    const QPoint bar = frame->menuBar()->actionGeometry(menu->menuAction()).center();
    // The menu is opened once beforehand because its entries have no usable positions until it has
    // been laid out. It is hidden again so that the press below opens it afresh.
    menu->popup(frame->menuBar()->mapToGlobal(bar)); // to learn where Stop is
    QApplication::processEvents();
    const QPoint stop = menu->actionGeometry(frame->Action(cmd::MeasurementStop)).center();
    const QPoint stopGlobal = menu->mapToGlobal(stop);
    menu->hide();

    // The pointer is put on Stop before the menu opens, so it never enters the entry by moving;
    // the single drag is all the menu gets to notice it.
    QCursor::setPos(stopGlobal);
    QTest::mousePress(frame->menuBar(), Qt::LeftButton, {}, bar);
    ASSERT_TRUE(menu->isVisible());
    // A move changes no button, so the first button argument is NoButton and the left one counts
    // as held. In the release below it is the reverse: left is the button that changed and none is
    // held.
    QMouseEvent drag(QEvent::MouseMove, QPointF(stop), QPointF(stopGlobal), Qt::NoButton, Qt::LeftButton, {});
    // sendEvent delivers before it returns, straight to the menu, which keeps the drag ahead of
    // the release.
    QApplication::sendEvent(menu, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(stop), QPointF(stopGlobal), Qt::LeftButton, {}, {});
    QApplication::sendEvent(menu, &release);
    EXPECT_EQ(run.running, 0);
    EXPECT_FALSE(menu->isVisible());
}
