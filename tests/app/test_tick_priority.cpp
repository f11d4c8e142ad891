// A tick yields to the user: with a silent instrument holding the thread for
// each read, a menu opened during a read is drawn, and Stop chosen from it
// is handled, before the next sample starts.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "measurement/words/run_notices.h"

#include "tests/support/fakes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

using namespace vesk;
using namespace vesk::test;

namespace {

constexpr auto kReadHold = std::chrono::milliseconds(300); // stands for the 20.1 s read
constexpr int kFastTickMs = 20;                                // ticks fall due during every read

// A silent instrument: each reply read holds the thread in real time while
// fake time runs the read to its limit.
class SilentBlockingDevice final : public ISerialDevice {
public:
    explicit SilentBlockingDevice(FakeClock& clock) : m_clock(clock) {}

    std::string written;
    std::vector<std::string>* events = nullptr;
    std::function<void(int sample)> duringRead; // input that arrives while sample k reads
    int samples = 0;

    OpenResult Open(const std::string&) override { return {OpenOutcome::Opened, {}}; }
    void Close() override {}
    WriteOutcome WriteByte(char byte, int) override
    {
        written += byte;
        if (EndsWith(":SENS:FUNC \"RES\"\r"))
            events->push_back("sample " + std::to_string(++samples));
        if (EndsWith(":OUTP OFF\r"))
            events->push_back("output off");
        return WriteOutcome::Sent;
    }
    ReadResult Read(char*, int, int waitMs) override
    {
        if (duringRead)
            duringRead(samples);
        std::this_thread::sleep_for(kReadHold);
        m_clock.now += waitMs;
        return {0, false};
    }
    int BytesWaiting() override { return 0; }
    void DiscardInput() override {}

private:
    bool EndsWith(const std::string& tail) const
    {
        return written.size() >= tail.size() &&
               written.compare(written.size() - tail.size(), tail.size(), tail) == 0;
    }
    FakeClock& m_clock;
};

// Notes each paint of a widget, with a name.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* widget, std::function<std::string()> name, std::vector<std::string>& events)
        : m_name(std::move(name)), m_events(events)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const std::string name = m_name();
            if (!name.empty() && (m_events.empty() || m_events.back() != name))
                m_events.push_back(name);
        }
        return false;
    }

private:
    std::function<std::string()> m_name;
    std::vector<std::string>& m_events;
};

} // namespace

class TickPriority : public ::testing::Test, protected LineWithRun<FakeClock, SilentBlockingDevice> {
protected:
    std::vector<std::string> events;
    CVeskDoc doc;
    CVeskView* view = new CVeskView(run, *history, link, clock);
    CMainFrame frame{doc, view};
    QTemporaryDir dir;
    QMenu* menu = qobject_cast<QMenu*>(frame.Action(cmd::MeasurementStop)->parent());

    void SetUp() override
    {
        device.events = &events;
        view->setTimer = [] { return true; };
        view->messageBox = [](const QString&, const QString&, const QString&) {};
        view->askHeldLines = [](const QString&, std::size_t) { return HeldLinesChoice::Discard; };
        frame.show();
        view->PresetNextSettings(SetupSettings{0, 1, 100, dir.filePath("log.txt").toStdString(), 0});
        frame.Action(cmd::MeasurementStart)->trigger();
        ASSERT_EQ(run.running, 1);
    }
    // Runs the window's event loop, ticking fast, until the run has ended.
    void RunUntilStopped()
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!run.running)
                loop.quit();
        });
        poll.start(kFastTickMs);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a hung test fails, not stalls
        const int timer = view->startTimer(kFastTickMs);
        loop.exec();
        view->killTimer(timer);
    }
    // Something the user does, waiting in the queue when the read ends.
    void Queue(std::function<void()> action)
    {
        QMetaObject::invokeMethod(&frame, std::move(action), Qt::QueuedConnection);
    }
};

TEST_F(TickPriority, MenuOpenedDuringAReadIsDrawnAndItsStopHandledBeforeTheNextSample)
{
    PaintLog menuPaints(menu, [] { return std::string("menu drawn"); }, events);
    auto* pane = frame.statusBar()->findChild<QLabel*>();
    const QString waiting = QString::fromStdString(WaitingNotice(view->Run().Account().port));
    PaintLog panePaints(pane, [&] { return pane->text() == waiting ? "waiting shown" : ""; }, events);
    device.duringRead = [&](int sample) {
        if (sample == 1)
            Queue([&] { menu->popup(frame.mapToGlobal(QPoint(30, 30))); });
        if (sample == 2)
            Queue([&] {
                frame.Action(cmd::MeasurementStop)->trigger();
                menu->hide();
            });
    };
    RunUntilStopped();
    EXPECT_EQ(events, (std::vector<std::string>{"sample 1", "menu drawn", "waiting shown", "sample 2",
                                                "output off"}));
    EXPECT_EQ(device.written, "*RST\r:OUTP ON\r" + kSampleCommands + kSampleCommands + ":OUTP OFF\r");
}

TEST_F(TickPriority, CloseDuringASampleStopsTheRunAndNoSampleFollows)
{
    device.duringRead = [&](int sample) {
        if (sample == 1)
            Queue([&] { frame.close(); });
    };
    RunUntilStopped();
    EXPECT_EQ(events, (std::vector<std::string>{"sample 1", "output off"}));
    EXPECT_EQ(device.written, "*RST\r:OUTP ON\r" + kSampleCommands + ":OUTP OFF\r");
    for (int i = 0; i < 3; ++i)
        view->OnTimer(1); // ticks still due after the close
    EXPECT_EQ(device.samples, 1);
}
