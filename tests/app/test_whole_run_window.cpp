// The Whole Run window in the program: where it is in the menu, which log
// it shows, how it follows a run, and what the pointer does on it.
#include "app/command_ids.h"
#include "app/whole_run/whole_run_image.h"
#include "app/whole_run_results.h"
#include "app/whole_run_window.h"
#include "chart/chart_zoom.h"
#include "measurement/log/log_line.h"
#include "measurement/log/read_limit.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/outputs_that_are_inputs.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Drives the Whole Run window through the main frame: a log is written by hand or by a run that is
// ticked by hand, shown, and then zoomed, panned and hovered over with events sent to its chart.
// Pixel positions come from the layout of the latest paint, so a test grabs the chart after a
// resize or zoom and before it works out columns. The main check draws the log again from a fresh
// read and compares the two images pixel for pixel. Further tests cover what lies beside the log,
// its notes and run record, and what the window writes, a CSV and a picture.
class WholeRunTest : public FrameTest {
protected:
    void WriteLines(const QString& file, int from, int to, const char* mode = "ab")
    {
        // Mode "wb" starts the file anew; the default "ab" adds to it, so a second call whose from
        // is the first call's to continues the same run. Binary mode keeps the line ends exactly
        // as FormatLogLine made them.
        std::FILE* f = std::fopen(file.toLocal8Bit().constData(), mode);
        ASSERT_NE(f, nullptr);
        // Sample i lies at 2i + 0.5 s and its value cycles through 1000 to 1060 in steps of 10.
        // Sample 20 is at 40.5 s with 20 % 7 = 6, so 1060; 500 lines end at 998.5 s.
        for (int i = from; i < to; ++i)
            std::fputs(FormatLogLine(i * 2 + 0.5, 1000 + (i % 7) * 10).c_str(), f);
        std::fclose(f);
    }
    // Null until the window has been shown once. The helpers below go through it unchecked, so a
    // test has to open the window first.
    WholeRunWindow* Window() const { return frame->WholeRun(); }
    QWidget* Chart() const { return Window()->findChild<QWidget*>(QStringLiteral("chart")); }
    // The chart as the window shows it now, and as drawn afresh from a fresh read.
    void ExpectShowsTheLogAsReadAfresh()
    {
        (void)Chart()->grab(); // paints
        // The window may have read the log in many small steps; this reader takes it in one go.
        // Both have to end with the same samples, so the window must have caught up with the file
        // before this is called.
        WholeRunLog fresh(Window()->LogPath().toStdString());
        (void)fresh.Refresh();
        // A new QImage has undefined pixels, so the match also needs PaintWholeRun to fill the
        // whole area. Size, span and clock are taken from the window, which leaves the samples and
        // the drawing as what is compared.
        QImage expected(Window()->Canvas().size(), QImage::Format_RGB32);
        (void)PaintWholeRun(expected, fresh.Samples(), Window()->Zoom(), nullptr, Window()->ClockShown());
        EXPECT_EQ(Window()->Log()->Reader().Times(), fresh.Reader().Times());
        EXPECT_TRUE(Window()->Canvas() == expected);
    }
    // Delivered at once: QTest's moves may be merged or dropped offscreen.
    void PointerTo(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Chart()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Chart(), &move);
    }
    // A move with buttons held, delivered at once.
    void DragTo(int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Chart()->mapToGlobal(QPointF(x, y)), Qt::NoButton, held,
                         modifiers);
        QApplication::sendEvent(Chart(), &move);
    }
    void Wheel(int x, int y, int delta)
    {
        // A delta of 120 is one notch of a common wheel; positive zooms in, negative out.
        QWheelEvent wheel(QPointF(x, y), Chart()->mapToGlobal(QPointF(x, y)), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Chart(), &wheel);
    }
    int MiddleRow() const { return (Window()->Layout().frame.top + Window()->Layout().frame.bottom) / 2; }
    int ColumnOf(double t) const
    {
        // The reverse of TimeAtPixel, valid for the latest paint only. The cast drops the
        // fraction, so the column can stand for a time up to one column's width before t; the
        // tolerances in the tests allow for that.
        const WholeRunLayout& l = Window()->Layout();
        return static_cast<int>((t - l.xMin) * l.xScale + l.xOrg);
    }

    // Declared before log, whose initializer asks it for the path.
    QTemporaryDir dir;
    const QString log = dir.filePath("run.txt");
};

TEST_F(WholeRunTest, ComesAfterTheChannelsAndASeparatorInTheViewMenu)
{
    QStringList items;
    for (QAction* a : MenuOf(cmd::ViewWholeRun)->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"&Toolbar", "&Status Bar", "-", "Channel 1", "Channel 2", "Channel 3", "Channel 4",
                                  "-", "Whole Run"}));
    frame->Action(cmd::ViewWholeRun)->trigger();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->ReadOutText().toStdString(), "No log shown: choose one with Open Log...");
}

TEST_F(WholeRunTest, FollowsTheRunsLogTickByTickAndANewStartReadsItAfresh)
{
    // Opened before any run, so Start itself has to bring the new log into the window.
    frame->Action(cmd::ViewWholeRun)->trigger();
    view->PresetNextSettings(SetupSettings{0, 1, 100, log.toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(Window()->LogPath(), log) << "the window showed the run before: it shows the new one";
    for (int tick = 0; tick < 5; ++tick) {
        view->OnTimer(1);
        // Checked after each tick and not just at the end, so a window that lags and catches up
        // later fails too.
        EXPECT_EQ(Window()->Log()->Reader().Size(), view->Run().Log().WrittenCount()) << "tick " << tick;
    }
    ExpectShowsTheLogAsReadAfresh();
    frame->Action(cmd::MeasurementStop)->trigger();
    // The second run writes to the same path, so the name cannot show that the file was begun
    // again. The generation has to rise, and the size has to match the new run's count without the
    // five samples of the old one.
    const std::uint64_t generation = Window()->Log()->Reader().Generation();
    view->PresetNextSettings(SetupSettings{0, 1, 100, log.toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    view->OnTimer(1);
    EXPECT_GT(Window()->Log()->Reader().Generation(), generation);
    EXPECT_EQ(Window()->Log()->Reader().Size(), view->Run().Log().WrittenCount());
    ExpectShowsTheLogAsReadAfresh();
}

TEST_F(WholeRunTest, FileOpenShowsALogThereAndOtherFilesOnlyTitleTheDocument)
{
    WriteLines(log, 0, 50, "wb");
    const QString notes = dir.filePath("notes.dat");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a log\n");
    file.close();
    frame->chooseOpenFile = [&] { return notes; };
    frame->OnCommand(cmd::FileOpen);
    // A file that is no log must not even create the window, though it still becomes the
    // document's title.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "notes.dat - Vesk");
    frame->chooseOpenFile = [&] { return log; };
    frame->OnCommand(cmd::FileOpen);
    EXPECT_EQ(frame->windowTitle().toStdString(), "run.txt - Vesk");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Whole Run - run.txt");
    EXPECT_EQ(Window()->Log()->Reader().Size(), 50u);
    // A log written by another program is followed too, and Open Log... changes it.
    WriteLines(log, 50, 60);
    // Called directly, so the test does not wait for the window's next poll.
    Window()->Follow();
    ExpectShowsTheLogAsReadAfresh();
    const QString other = dir.filePath("other.txt");
    WriteLines(other, 0, 3, "wb");
    Window()->chooseLog = [&] { return other; };
    QTest::mouseClick(Window()->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(Window()->LogPath(), other);
    // Three and not 63: choosing another log drops the samples of the one before.
    EXPECT_EQ(Window()->Log()->Reader().Size(), 3u);
    // No run has started: View > Whole Run shows the window as it is.
    Window()->close();
    frame->Action(cmd::ViewWholeRun)->trigger();
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->LogPath(), other);
}

TEST_F(WholeRunTest, DragZoomsWheelZoomsAboutThePointerEscapeAndDoubleClickShowAll)
{
    WriteLines(log, 0, 500, "wb"); // 0.50 s to 998.50 s
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    (void)Chart()->grab();
    ASSERT_TRUE(Window()->Layout().drawn);
    // Both columns are worked out before the drag, because the zoom that follows changes the
    // layout they are taken from.
    const int from = ColumnOf(200), to = ColumnOf(400);
    const int y = (Window()->Layout().frame.top + Window()->Layout().frame.bottom) / 2;
    QTest::mousePress(Chart(), Qt::LeftButton, {}, QPoint(from, y));
    QTest::mouseMove(Chart(), QPoint(to, y));
    QTest::mouseRelease(Chart(), Qt::LeftButton, {}, QPoint(to, y));
    ASSERT_TRUE(Window()->Zoom().has_value());
    // Seconds per column, the finest step a drag can choose.
    const double columnWidth = 1 / Window()->Layout().xScale;
    EXPECT_NEAR(Window()->Zoom()->from, 200, columnWidth);
    EXPECT_NEAR(Window()->Zoom()->to, 400, 2 * columnWidth);
    ExpectShowsTheLogAsReadAfresh();
    // The axis is widened to whole ticks around the span, so its ends are held to looser bounds
    // than the zoom itself.
    EXPECT_GE(Window()->Layout().xMin, 150) << "the chart shows the span";
    EXPECT_LE(Window()->Layout().xMax, 450);

    // A click is no drag: the span stays.
    QTest::mouseClick(Chart(), Qt::LeftButton, {}, QPoint(ColumnOf(300), y));
    EXPECT_NEAR(Window()->Zoom()->from, 200, columnWidth);

    QTest::keyClick(Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window()->Zoom().has_value());

    // The wheel: the time under the pointer stays under it.
    (void)Chart()->grab();
    const int at = ColumnOf(600);
    const double before = TimeAtPixel(Window()->Layout(), at);
    QWheelEvent wheel(QPointF(at, y), Chart()->mapToGlobal(QPointF(at, y)), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Chart(), &wheel);
    ASSERT_TRUE(Window()->Zoom().has_value());
    const TimeSpan shown{Window()->Zoom()->from, Window()->Zoom()->to};
    // A delta of 240 is two notches, each keeping 0.8 of the span: 0.8 * 0.8 = 0.64. The chart has
    // not been painted since the wheel, so the layout still holds the axis of the whole run.
    EXPECT_NEAR(shown.to - shown.from, 0.64 * (Window()->Layout().xMax - Window()->Layout().xMin), 1e-6);
    // The share of the span to the left of the pointer has to stay as it was. On an axis from 0 to
    // 1000, 600 s is at 0.6; a span of 640 s then runs from 216 to 856, and (600 - 216) / 640 is
    // 0.6 again.
    EXPECT_NEAR((before - shown.from) / (shown.to - shown.from), (before - 0) / 1000.0, 0.05);
    QTest::mouseDClick(Chart(), Qt::LeftButton, {}, QPoint(at, y));
    EXPECT_FALSE(Window()->Zoom().has_value());
}

TEST_F(WholeRunTest, ReadOutNamesTheNearestSampleUnderThePointer)
{
    WriteLines(log, 0, 100, "wb");
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    (void)Chart()->grab();
    const int y = (Window()->Layout().frame.top + Window()->Layout().frame.bottom) / 2;
    PointerTo(ColumnOf(40.5), y); // the sample at 40.50 s
    const std::string text = Window()->ReadOutText().toStdString();
    EXPECT_NE(text.find("1060 Ohm at 40.50 s"), std::string::npos) << text;
    EXPECT_EQ(text.find("+"), std::string::npos) << "no record beside the log: no wall clock";
    // Column 2 lies outside the frame, where there is no sample to name, so the read-out goes back
    // to its summary.
    PointerTo(2, y); // left of the chart
    EXPECT_EQ(Window()->ReadOutText().toStdString(), "100 samples - following the run");
}

TEST_F(WholeRunTest, TheWheelNeverZoomsOutPastTheRunsFirstOrLastSample)
{
    WriteLines(log, 0, 500, "wb"); // 0.50 s to 998.50 s
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    // One span near each end of the run, with the pointer close to the frame's edge on that side.
    for (const TimeSpan start : {TimeSpan{900, 990}, TimeSpan{5, 60}}) {
        Window()->ZoomTo(start);
        int notches = 0;
        // The cap of 40 notches ends the loop if the zoom is never given up; the check after the
        // loop then fails instead of the test hanging.
        while (Window()->Zoom() && ++notches < 40) {
            (void)Chart()->grab();
            const int edge = start.from > 500 ? Window()->Layout().frame.right - 2 : Window()->Layout().frame.left + 2;
            Wheel(edge, MiddleRow(), -120);
            // The last notch clears the zoom, which means the whole run is shown, and there are no
            // ends left to compare.
            if (Window()->Zoom()) {
                EXPECT_GE(Window()->Zoom()->from, 0.5) << "notch " << notches;
                EXPECT_LE(Window()->Zoom()->to, 998.5) << "notch " << notches;
            }
        }
        EXPECT_FALSE(Window()->Zoom().has_value()) << "out to the whole run, no further";
    }
}

TEST_F(WholeRunTest, PansByMiddleOrShiftDragAndByTheArrowKeysWithinTheRun)
{
    WriteLines(log, 0, 500, "wb");
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    Window()->ZoomTo(TimeSpan{200, 400});
    (void)Chart()->grab();
    const int y = MiddleRow();
    const int c = ColumnOf(300);
    const double column = 1 / Window()->Layout().xScale;
    // The time under the pointer goes with it: dragging right shows earlier times.
    QTest::mousePress(Chart(), Qt::MiddleButton, {}, QPoint(c, y));
    DragTo(c + 60, y, Qt::MiddleButton);
    QTest::mouseRelease(Chart(), Qt::MiddleButton, {}, QPoint(c + 60, y));
    ASSERT_TRUE(Window()->Zoom().has_value());
    EXPECT_NEAR(Window()->Zoom()->from, 200 - 60 * column, column);
    EXPECT_NEAR(Window()->Zoom()->to - Window()->Zoom()->from, 200, 1e-6);
    (void)Chart()->grab();
    const double from = Window()->Zoom()->from;
    // Measured again after the grab: the axis ticks changed with the first pan, so 60 columns no
    // longer stand for the same number of seconds.
    const double nowColumn = 1 / Window()->Layout().xScale; // the span widened to its ticks anew
    QTest::mousePress(Chart(), Qt::LeftButton, Qt::ShiftModifier, QPoint(c + 60, y));
    DragTo(c, y, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::ShiftModifier, QPoint(c, y));
    // Without Shift a left drag would choose a new span; the unchanged length of 200 s in the next
    // check shows that it did not.
    EXPECT_NEAR(Window()->Zoom()->from, from + 60 * nowColumn, 1e-6) << "moved back, and no drag zoom";
    EXPECT_NEAR(Window()->Zoom()->to - Window()->Zoom()->from, 200, 1e-6);

    Window()->ZoomTo(TimeSpan{200, 400});
    QTest::keyClick(Window(), Qt::Key_Right);
    // An arrow key moves the view by a tenth of its span: 200 / 10 = 20 s, so 200 becomes 220, and
    // two steps back give 180.
    EXPECT_NEAR(Window()->Zoom()->from, 220, 1e-9);
    QTest::keyClick(Window(), Qt::Key_Left);
    QTest::keyClick(Window(), Qt::Key_Left);
    EXPECT_NEAR(Window()->Zoom()->from, 180, 1e-9);
    // Sixty steps of 20 s make 1200 s, more than the whole run, so the view is sure to meet the
    // end. It must stop there with its length kept, not shrink against it.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(Window(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(Window()->Zoom()->to, 998.5) << "stops at the last sample";
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(Window(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(Window()->Zoom()->from, 0.5) << "stops at the first sample";
    // The whole run has nowhere to go.
    Window()->ZoomTo(std::nullopt);
    QTest::keyClick(Window(), Qt::Key_Right);
    EXPECT_FALSE(Window()->Zoom().has_value());
}

TEST_F(WholeRunTest, ReadOutSaysWhetherTheViewFollowsTheRunOrShowsAFixedSpan)
{
    WriteLines(log, 0, 100, "wb");
    frame->ShowWholeRun(log);
    EXPECT_EQ(Window()->ReadOutText().toStdString(), "100 samples - following the run");
    Window()->ZoomTo(TimeSpan{20, 60});
    EXPECT_EQ(Window()->ReadOutText().toStdString(),
              "100 samples - a fixed span (double-click or Escape shows the whole run)");
    // A fixed span stays fixed while the log grows.
    WriteLines(log, 100, 120);
    Window()->Follow();
    // The log now reaches 119 * 2 + 0.5 = 238.5 s, yet the end of the span must not move with it.
    EXPECT_NEAR(Window()->Zoom()->to, 60, 1e-9);
    EXPECT_EQ(Window()->ReadOutText().toStdString(),
              "120 samples - a fixed span (double-click or Escape shows the whole run)");
}

TEST_F(WholeRunTest, NotesAreMarkedAndTheirTextShowsUnderThePointer)
{
    WriteLines(log, 0, 100, "wb"); // 0.50 s to 198.50 s
    QFile notes(log + ".notes");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // One note a line, in the log's name plus ".notes": seconds since Start, the UTC time and the
    // text, parted by tabs.
    notes.write("60.000\t2026-12-18T01:00:00.000Z\tsample heated\r\n");
    notes.close();
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    ExpectShowsTheLogAsReadAfresh();
    const int y = MiddleRow();
    // One column beside the mark, to show that the pointer need not hit it exactly.
    PointerTo(ColumnOf(60) + 1, y);
    EXPECT_NE(Window()->ReadOutText().indexOf(QStringLiteral("    note: sample heated")), -1)
        << Window()->ReadOutText().toStdString();
    EXPECT_EQ(Chart()->toolTip().toStdString(), "sample heated");
    PointerTo(ColumnOf(120), y);
    EXPECT_EQ(Window()->ReadOutText().indexOf(QStringLiteral("note:")), -1);
    EXPECT_TRUE(Chart()->toolTip().isEmpty());
    // A note added while the log stands still shows at the next poll.
    ASSERT_TRUE(notes.open(QIODevice::Append));
    notes.write("120.000\t2026-12-18T01:01:00.000Z\tdoor opened\r\n");
    notes.close();
    // The log has not grown since the last poll, so Follow has to look at the notes file as well
    // and not stop at an unchanged log.
    Window()->Follow();
    ExpectShowsTheLogAsReadAfresh();
    PointerTo(ColumnOf(120), y);
    EXPECT_NE(Window()->ReadOutText().indexOf(QStringLiteral("note: door opened")), -1);
}

class WholeRunClock : public WholeRunTest {
protected:
    QTemporaryDir settingsDir;
    // Kept in a folder of its own, so the test neither reads nor changes the user's settings.
    // settingsDir comes first because the path is taken from it, and is destroyed last, after
    // QSettings has written out its values.
    QSettings settings{settingsDir.filePath("vesk.conf"), QSettings::IniFormat};
    QCheckBox* Box() const { return Window()->findChild<QCheckBox*>(QStringLiteral("clock")); }
};

TEST_F(WholeRunClock, TheToggleIsRememberedAndNeedsTheRecordsStart)
{
    view->Alarms().UseSettings(&settings);
    WriteLines(log, 0, 200, "wb");
    frame->ShowWholeRun(log);
    Window()->resize(800, 500);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->text().toStdString(), "Clock time");
    EXPECT_FALSE(Box()->isChecked());
    (void)Chart()->grab();
    // The chart with its axis in seconds, kept to show below when the clock really changes the
    // picture.
    const QImage seconds = Window()->Canvas();

    Box()->click();
    // The choice is stored even though it cannot take effect yet: with no run record there is no
    // start time to count from, and the axis stays in seconds.
    EXPECT_TRUE(settings.value("WholeRun/ClockTime").toBool());
    EXPECT_FALSE(Window()->ClockShown().has_value());
    EXPECT_EQ(Window()->ReadOutText().toStdString(),
              "200 samples - following the run - run record missing: time in seconds since Start");
    ExpectShowsTheLogAsReadAfresh();
    EXPECT_TRUE(Window()->Canvas() == seconds);

    QFile record(log + ".json");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    // Cut off in the middle of a string, so it does not parse as JSON. The read-out has to tell
    // this case from a record that is missing.
    record.write(R"({"started": {"local": "2026-12-18T23:58)");
    record.close();
    Window()->ShowLog(log);
    EXPECT_EQ(Window()->ReadOutText().toStdString(),
              "200 samples - following the run - run record unreadable: time in seconds since Start");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    record.write(R"({"started": {"local": "2026-12-18T23:58:30.000+01:00"}, "settings": {"interval_s": 2}})");
    record.close();
    // Showing the same log again makes the window read the record anew.
    Window()->ShowLog(log);
    ASSERT_TRUE(Window()->ClockShown().has_value());
    EXPECT_EQ(Window()->ReadOutText().toStdString(), "200 samples - following the run");
    ExpectShowsTheLogAsReadAfresh();
    EXPECT_FALSE(Window()->Canvas() == seconds);

    // Another window, as after a restart, starts as it was left.
    WholeRunWindow later;
    // Nothing but the settings links this window to the first, so the choice can only have come
    // from there.
    later.UseSettings(&settings);
    EXPECT_TRUE(later.ClockTimeChosen());
    Box()->click();
    EXPECT_FALSE(settings.value("WholeRun/ClockTime").toBool());
}

} // namespace

// The figures under the chart follow the shown span; the span's export and
// picture are those of --export and --plot.
// A log that grows past what the memory could hold its samples in (sparse:
// no disk) is let go, and the read-out says why, the log's name on one line
// though it holds a line break; Export Span... and Save Picture... have
// nothing to write.
TEST_F(WholeRunTest, ALogTooLargeForTheMemoryIsLetGoWithAMessage)
{
    const QString name = dir.filePath("run\nx.txt");
    WriteLines(name, 0, 50, "wb");
    frame->ShowWholeRun(name);
    ASSERT_EQ(Window()->Log()->Reader().Size(), 50u);
    // At least 100 GiB, or one byte more than the reader's own limit where that is higher, so the
    // file is too large on a machine with much memory too. The cast comes before the shift because
    // 100 << 30 does not fit an int.
    const std::uint64_t size = std::max<std::uint64_t>(std::uint64_t{100} << 30, LargestFileToRead() + 1);
    ASSERT_EQ(::truncate(name.toLocal8Bit().constData(), static_cast<off_t>(size)), 0);
    Window()->Follow();
    EXPECT_EQ(Window()->Log()->Reader().Size(), 0u);
    EXPECT_EQ(Window()->ReadOutText().toStdString(),
              "Cannot read " + dir.path().toStdString() + "/run\\nx.txt: " + TooLargeText(size));
    for (const QPushButton* button : Window()->Results()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(WholeRunTest, FiguresExportAndPictureOfTheShownSpan)
{
    WriteLines(log, 0, 500, "wb"); // 0.50 s to 998.50 s, values 1000 to 1060
    frame->ShowWholeRun(log);
    Window()->resize(800, 600);
    (void)Chart()->grab();
    WholeRunResults* results = Window()->Results();
    EXPECT_TRUE(results->FiguresText().startsWith("500 samples, 0 without a value\nFirst: 0.50 s\nLast: 998.50 s"))
        << results->FiguresText().toStdString();
    auto* pane = results->findChild<QPlainTextEdit*>(QStringLiteral("figures"));
    ASSERT_NE(pane, nullptr);
    // A scroll range of 0 means that the text fits without scrolling at this window size.
    EXPECT_EQ(pane->verticalScrollBar()->maximum(), 0) << "every line of the figures in sight";
    // Samples lie at 10.5, 12.5, 14.5, 16.5 and 18.5 s, so this span holds five.
    Window()->ZoomTo(TimeSpan{10, 20});
    // The pane follows once the view stands still, not at every step of a drag.
    EXPECT_TRUE(pane->toPlainText().startsWith("500 samples"));
    // Runs the event loop while it waits, which lets the delayed update happen; it fails after 5
    // s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->toPlainText().startsWith("5 samples"); }, 5000));
    EXPECT_TRUE(results->FiguresText().startsWith("5 samples, 0 without a value\nFirst: 10.50 s\nLast: 18.50 s"))
        << results->FiguresText().toStdString();
    const QString csv = dir.filePath("span.csv");
    results->chooseCsv = [&] { return csv; };
    // Finds the first button that is a direct child of the results, which is Export Span...
    QTest::mouseClick(results->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly), Qt::LeftButton);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 6); // the header and the five samples shown
    EXPECT_EQ(results->OutcomeText().toStdString(),
              "Wrote " + csv.toStdString() + " (the run record " + log.toStdString() +
                  ".json is missing: the time columns are empty)");
    const QString png = dir.filePath("span.png");
    ASSERT_TRUE(results->SavePictureTo(png));
    EXPECT_EQ(QImage(png).size(), Chart()->size());
    EXPECT_FALSE(results->SavePictureTo(dir.filePath("no/such/folder.png")));
    EXPECT_TRUE(results->OutcomeText().startsWith("cannot write")) << results->OutcomeText().toStdString();
}

namespace {

// Save Picture... and Export Span... refuse a file that is the log shown or
// a file beside it, in a message box naming both; nothing is written, and
// the last outcome stays.
class WholeRunOutputThatIsInput : public WholeRunTest, public ::testing::WithParamInterface<InputRow> {};

TEST_P(WholeRunOutputThatIsInput, IsRefusedWithNothingWritten)
{
    // Both ways of writing are tried on the same output in turn, so the refusals are gathered in
    // that order and differ only in whether the log is being exported or drawn.
    const QDir folder(dir.path());
    QByteArray lines;
    for (int i = 0; i < 10; ++i)
        lines += QByteArray::fromStdString(FormatLogLine(i, 100 + i));
    MakeLogAndLinks(folder, lines, "{}", "2.50\t2026-12-18T01:02:05.956Z\tgate\r\n");
    const CurrentFolder here(dir.path().toStdString()); // the log named from its folder, as on a command line
    frame->ShowWholeRun(QStringLiteral("run.txt"));
    (void)Chart()->grab();
    WholeRunResults* results = Window()->Results();
    QStringList told;
    results->tellRefusal = [&](const QString& text) { told << text; };
    // Taken once the log is shown and before either attempt, so any change found later comes from
    // the two calls below.
    const auto before = FolderBytes(folder);
    const QString output = OutputIn(GetParam(), folder);
    EXPECT_FALSE(results->ExportSpanTo(output));
    EXPECT_FALSE(results->SavePictureTo(output));
    EXPECT_EQ(told, (QStringList{RefusalOf(GetParam(), folder, {}, "the log being exported"),
                                 RefusalOf(GetParam(), folder, {}, "the log being drawn")}));
    EXPECT_EQ(FolderBytes(folder), before);
    // Still empty, as nothing was written before: a refusal goes to the message box and leaves the
    // outcome line alone.
    EXPECT_EQ(results->OutcomeText(), "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, WholeRunOutputThatIsInput, ::testing::ValuesIn(kOutputsThatAreInputs), RowName());

} // namespace
