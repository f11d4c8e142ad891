// The window driven like a user, against the simulated instrument.
#include "app/clock_line.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "common/number_format.h"
#include "measurement/line/qt_serial_device.h"
#include "tests/chart/recording_dc.h"
#include "tools/sim_instrument.h"

#include "tests/support/fakes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace vesk;
using namespace vesk::test;

// Runs a measurement from the window's Start action to its results: the log file, the drawn view
// and the bytes the simulated instrument received. SetUp ties port 2 to the simulator before a
// test can start a run, and the tests then call OnTimer themselves instead of waiting for real
// ticks. The view works on the same run and history that the tests read, so a value can be
// compared between memory, file and screen.
class EndToEnd : public ::testing::Test, protected LineWithRun<SteadyClock, QtSerialDevice> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        ports.BindDevice(2, sim.DevicePath());
        view->setTimer = [] { return true; }; // ticks come from the test
        frame->show();
    }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    CVeskDoc doc;
    CVeskView* view = new CVeskView(run, *history, link, clock);
    // Declared last and so destroyed first, while the simulator, the document and the run are
    // still there for whatever closing the window does.
    std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>(doc, view);
};

TEST_F(EndToEnd, MenuDialogOkThenTicksGiveALogThatMatchesTheView)
{
    const QString logPath = dir.filePath("run.txt");
    // Has to be queued before Start is triggered: the dialog is modal and trigger does not return
    // until it closes, so the lambda runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CComPortDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "Start shows the Setup dialog";
        // The list counts from 0, so entry 1 is port 2, the one bound to the simulator.
        dlg->findChild<QComboBox*>("portCombo")->setCurrentIndex(1);
        dlg->findChild<QLineEdit*>("measTimeEdit")->setText("10");
        dlg->findChild<QLineEdit*>("intervalEdit")->setText("2");
        dlg->findChild<QLineEdit*>("fileEdit")->setText(logPath);
        dlg->findChild<QPushButton*>("okButton")->click();
    });
    frame->Action(cmd::MeasurementStart)->trigger();
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(run.portNumber, 2);

    // With an interval of 2, six ticks give three samples.
    for (int i = 0; i < 6; ++i)
        view->OnTimer(1);
    ASSERT_EQ(run.sampleCount, 3);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Three lines, each ended by a line feed, split into four pieces; the fourth is empty and the
    // last sample is lines[2].
    ASSERT_EQ(lines.size(), 4);
    const QByteArray last = lines[2];
    EXPECT_EQ(last.split('\t')[2].toStdString(), FormatGeneral(run.reading[0]));
    EXPECT_EQ(last.split('\t')[0].toStdString(), FormatFixed(history->time[2], 2));

    CRecordingDC dc;
    view->OnDraw(&dc);
    const std::string clockLine = FormatClockLine(run.elapsedTime, run.reading[0]);
    EXPECT_EQ(dc.Calls("DrawText(" + clockLine).size(), 1u) << "the view shows the logged value";
}

TEST_F(EndToEnd, ClosingDuringARunSwitchesTheOutputOffAndFreesThePort)
{
    view->PresetNextSettings(SetupSettings{1, 1, 100, dir.filePath("run.txt").toStdString(), 0.5});
    frame->Action(cmd::MeasurementStart)->trigger();
    ASSERT_EQ(run.running, 1);
    view->OnTimer(1);
    const std::string off = ":OUTP OFF\r";
    // Counted before the window goes, so that bytes sent earlier cannot satisfy the wait.
    const std::size_t before = sim.Transcript().size();
    frame.reset();
    (void)sim.WaitForTranscript(before + off.size(), 3000);
    const std::string wire = sim.Transcript();
    ASSERT_GE(wire.size(), off.size());
    // The command must be the very last thing sent, not merely appear somewhere in the transcript.
    EXPECT_EQ(wire.substr(wire.size() - off.size()), off);
    QtSerialDevice next;
    EXPECT_TRUE(next.Open(sim.DevicePath()).Ok());
}
