// What the status bar says while a run goes on, when it ends and after a
// Start that failed.
#include "measurement/log/log_line.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/support/row_name.h"
#include "app/command_ids.h"
#include "measurement/setup_dialog/elided_label.h"
#include "tests/app/frame_fixture.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

// The process's current directory, changed for one test.
class CurrentDir {
public:
    explicit CurrentDir(const QString& path) : m_before(QDir::currentPath())
    {
        if (!QDir::setCurrent(path))
            ADD_FAILURE() << "cannot enter " << path.toStdString();
    }
    ~CurrentDir() { (void)QDir::setCurrent(m_before); } // it was the current one a moment ago

private:
    QString m_before;
};

class RunStatus : public FrameTest {
protected:
    void Start(const std::string& file, int interval, int time)
    {
        view->PresetNextSettings(SetupSettings{0, interval, time, file, 0});
        frame->Action(cmd::MeasurementStart)->trigger();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            view->OnTimer(1);
    }
    static int LinesIn(const QString& path)
    {
        return static_cast<int>(QString::fromStdString(ReadWholeFile(path.toStdString())).count("\r\n"));
    }

    QJsonObject ReadRecord() const
    {
        const std::string text = ReadWholeFile(path.toStdString() + ".json");
        return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("run.txt");
};

TEST_F(RunStatus, CountsSamplesShowsTheLogAndTheTimeLeftThenHowTheRunEnded)
{
    // A relative name is opened in the current directory; the pane names it whole.
    const CurrentDir inDir(dir.path());
    Start("run.txt", 2, 6);
    const QString full = QDir::current().absoluteFilePath("run.txt");
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(frame->RunPaneTexts(), (QStringList{"0 samples", full, "0:00:06 left"}));

    Ticks(2);
    EXPECT_EQ(frame->RunPaneTexts(), (QStringList{"1 sample", full, "0:00:04 left"}));
    EXPECT_EQ(frame->PaneText(0), "Ready");

    Ticks(5); // samples at 2, 4 and 6 s; the 7th tick ends the run
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{"Run finished: 3 lines in " + full});
    EXPECT_EQ(LinesIn(full), 3);
    EXPECT_EQ(frame->PaneText(0), "Ready");

    Ticks(3);
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{"Run finished: 3 lines in " + full}) << "stays until the next Start";
    view->runSetupDialog = [](CComPortDlg&) { return CComPortDlg::IDCANCEL; };
    frame->Action(cmd::MeasurementStart)->trigger();
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{});
}

TEST_F(RunStatus, StopSaysTheRunWasStopped)
{
    Start(path.toStdString(), 1, 100);
    Ticks(1);
    frame->Action(cmd::MeasurementStop)->trigger();
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{"Run stopped: 1 line in " + path});
}

TEST_F(RunStatus, LongPathIsShortenedInTheMiddleAndWholeInItsTooltip)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/very/long/folder/name/for/the/logs/of/the/cryostat/run"));
    const QString log = dir.filePath("a/very/long/folder/name/for/the/logs/of/the/cryostat/run/monday.txt");
    Start(log.toStdString(), 1, 10);
    frame->resize(500, frame->height());
    QApplication::processEvents(); // the status bar lays out its panes
    auto* pathLabel = frame->statusBar()->findChild<ElidedLabel*>();
    ASSERT_NE(pathLabel, nullptr);
    EXPECT_EQ(pathLabel->toolTip(), log);
    EXPECT_TRUE(pathLabel->text().contains(QChar(0x2026))) << pathLabel->text().toStdString();
    EXPECT_TRUE(pathLabel->text().startsWith(log.left(4))) << pathLabel->text().toStdString();
    EXPECT_TRUE(pathLabel->text().endsWith("monday.txt")) << pathLabel->text().toStdString();
}

// Lines the disk refused are not counted as written; the notice about them
// takes the path's room while the run goes on.
TEST_F(RunStatus, HeldLinesAreNotCountedAsWritten)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("day"));
    const QString log = dir.filePath("day/run.txt");
    Start(log.toStdString(), 1, 3);
    Ticks(1);
    ASSERT_TRUE(QDir(dir.filePath("day")).removeRecursively());
    Ticks(1);
    EXPECT_EQ(frame->RunPaneTexts(), (QStringList{"2 samples", "0:00:01 left"}));
    EXPECT_TRUE(frame->PaneText(0).startsWith("1 log line held for " + log)) << frame->PaneText(0).toStdString();

    // The end offers the lines held; Save puts them, whole and in order, in
    // the chosen file, and the end notice says where they went.
    QString offered;
    const QString rest = dir.filePath("rest.txt");
    view->askHeldLines = [&](const QString& text, std::size_t) {
        offered = text;
        return HeldLinesChoice::Save;
    };
    view->chooseHeldLinesFile = [&] { return rest; };
    Ticks(2);
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(offered, "2 log lines could not be written to " + log + ": No such file or directory");
    EXPECT_EQ(ReadWholeFile(rest.toStdString()),
              FormatLogLine(history->time[1], history->channel[0][1]) +
                  FormatLogLine(history->time[2], history->channel[0][2]));
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{}) << "the message pane has the end notice";
    EXPECT_EQ(frame->PaneText(0), "Run finished: 1 line in " + log +
                                      "; 2 lines could not be written: No such file or directory, 2 saved to " + rest +
                                      "; Run record " + log + ".json not written: No such file or directory");
}

// The message box keeps its short text; its details and the status bar say
// which file or device, and why.
struct FailureCase {
    const char* name;
    const char* file; // relative to the test's folder; "" for none
    OpenOutcome open;
    const char* box;
    const char* status; // {dir} stands for the test's folder, {dev} for COM1's device
};

class FailedStart : public RunStatus, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStart, MessageBoxKeepsItsTextAndGetsTheDetails)
{
    const FailureCase& c = GetParam();
    std::vector<QStringList> boxes;
    view->messageBox = [&](const QString& text, const QString& caption, const QString& details) {
        boxes.push_back({text, caption, details});
    };
    device.openFails = c.open;
    const QString file = *c.file ? dir.filePath(c.file) : QString();
    Start(file.toStdString(), 1, 10);
    QString status = c.status;
    status.replace("{dir}", dir.path()).replace("{dev}", QString::fromStdString(ports.DeviceFor(1)));
    QString box = c.box;
    box.replace("{dir}", dir.path());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (QStringList{box, "Vesk", status}));
    EXPECT_EQ(frame->PaneText(0), status);
    EXPECT_EQ(frame->statusBar()->findChild<QLabel*>()->toolTip(), status) << "whole, however narrow the window";
    EXPECT_EQ(frame->RunPaneTexts(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Starts, FailedStart, ::testing::Values(
    FailureCase{"noFileName", "", OpenOutcome::Opened, "Can't create file : ",
                "Can't create file : (no output file name given)"},
    FailureCase{"folderMissing", "none/run.txt", OpenOutcome::Opened, "Can't create file : {dir}/none/run.txt",
                "Can't create file : {dir}/none/run.txt: No such file or directory"},
    FailureCase{"portNotFound", "run.txt", OpenOutcome::NotFound, "Can't open serial port",
                "Can't open serial port COM1 ({dev}): no such device"},
    FailureCase{"portWithoutPermission", "run.txt", OpenOutcome::NoPermission, "Can't open serial port",
                "Can't open serial port COM1 ({dev}): no permission (join the dialout group: "
                "sudo adduser $USER dialout, then log in again)"},
    FailureCase{"portBusy", "run.txt", OpenOutcome::Busy, "Can't open serial port",
                "Can't open serial port COM1 ({dev}): another program is using it"},
    // A kind we have no words for is told in the system's.
    FailureCase{"portFailsOtherwise", "run.txt", OpenOutcome::Other, "Can't open serial port",
                "Can't open serial port COM1 ({dev}): No such file or directory"}),
    vesk::test::RowName());

} // namespace

namespace {

// At the window's default width, with a device path and the system's
// reason, the message pane shows the notice whole: wrapped onto as many
// lines as it takes, none wider than the pane, all of them within its height.
TEST_F(RunStatus, LongNoticeIsWholeAtTheDefaultWidth)
{
    ports.BindDevice(1, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0");
    device.openFails = OpenOutcome::NoPermission;
    Start(path.toStdString(), 1, 10);
    QApplication::processEvents(); // the bar lays out its panes
    QApplication::processEvents();
    ASSERT_EQ(frame->size(), QSize(660, 560));
    auto* pane = frame->statusBar()->findChild<QLabel*>(); // the message pane comes first
    ASSERT_NE(pane, nullptr);
    const QString notice = "Can't open serial port COM1 (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0): "
                           "no permission (join the dialout group: sudo adduser $USER dialout, then log in again)";
    EXPECT_EQ(pane->text(), notice);
    const QRect room = pane->contentsRect();
    const QRect needed = pane->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, notice);
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height()) << "every line within the pane";
    EXPECT_GT(needed.height(), pane->fontMetrics().height()) << "too long for one line: the case to show";
    EXPECT_TRUE(frame->rect().contains(pane->mapTo(frame.get(), pane->rect().bottomRight())));
}

} // namespace

// The log counts seconds from Start; hovering over the run pane gives the
// wall clock, which the run's record beside the log keeps to the ms.
TEST_F(RunStatus, HoverGivesTheWallClockStartAndThenTheEnd)
{
    Start(path.toStdString(), 1, 100);
    Ticks(1);
    const QString started = ReadRecord()["started"].toObject()["local"].toString();
    ASSERT_FALSE(started.isEmpty());
    ASSERT_EQ(started.size(), 29) << "ms and the offset: " << started.toStdString();
    const QString startedToTheSecond = started.left(19) + started.right(6); // without ".mmm"
    QStringList tips;
    for (const QLabel* label : frame->statusBar()->findChildren<QLabel*>())
        if (label->isVisibleTo(frame->statusBar()) && !label->toolTip().isEmpty())
            tips << label->toolTip();
    EXPECT_TRUE(tips.contains("Started " + startedToTheSecond)) << tips.join(" | ").toStdString();

    frame->Action(cmd::MeasurementStop)->trigger();
    const QString ended = ReadRecord()["end"].toObject()["at"].toObject()["local"].toString();
    auto* pathLabel = frame->statusBar()->findChild<ElidedLabel*>();
    ASSERT_NE(pathLabel, nullptr);
    EXPECT_EQ(pathLabel->toolTip(), "Run stopped: 1 line in " + path + "\nStarted " + startedToTheSecond + ", ended " +
                                        ended.left(19) + ended.right(6));
}

TEST_F(RunStatus, ClosingTheWindowEndsTheRunRecordAsClosed)
{
    Start(path.toStdString(), 1, 100);
    Ticks(2);
    frame->close();
    const QJsonObject record = ReadRecord();
    EXPECT_EQ(record["end"].toObject()["reason"].toString().toStdString(), "window-closed");
    EXPECT_EQ(record["counts"].toObject()["linesWritten"].toInt(), 2);
}
