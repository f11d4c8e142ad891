#include "app/vesk_view.h"

#include "measurement/log/log_lock.h"
#include "measurement/run/run_continuation.h"
#include "measurement/words/continue_words.h"
#include "measurement/run/finished_run.h"
#include "measurement/words/finished_words.h"

#include "common/app_identity.h"
#include "chart/selected_object.h"

#include "app/clock_line.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "chart/graph.h"
#include "chart/image_dc.h"
#include "measurement/log/output_clash.h"
#include "measurement/log/output_file.h"
#include "measurement/words/run_notices.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace vesk {
namespace {

constexpr int kTitleBandPx = 15;     // the clock line starts below the title
constexpr int kChartTopPx = 65;      // title band + 50 px for the clock line

// Input and painting that are waiting, and what they open: a popup's first
// paint needs the display server's answer, hence the second round.
void ProcessWaitingInput()
{
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

// The clock line's large serif type, 30 px cells.
LOGFONT ClockFont()
{
    return StrokeFont(30, 0, FF_ROMAN, "Roman");
}

} // namespace

CVeskView::CVeskView(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
                     QWidget* parent)
    : QWidget(parent),
      m_state(run),
      m_history(history),
      m_clock(clock),
      m_run(run, history, link, clock, {*this, *this, *this})
{
    setTimer = [this] { return startTimer(kTickMs, Qt::PreciseTimer) != 0; };
    connect(&m_alarms, &WindowAlarms::noticeChanged, this, [this] { RequestRepaint(); });
    messageBox = [this](const QString& text, const QString& caption, const QString& details) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, this);
        box.setDetailedText(details);
        box.exec();
    };
    askReplace = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QLatin1String(kAppName), text, QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    askContinue = [this](const QString& text) { return AskContinue(this, text); };
    runSetupDialog = [](CComPortDlg& dlg) { return dlg.DoModal(); };
    askHeldLines = [this](const QString& text, std::size_t count) { return AskAboutHeldLines(this, text, count); };
    chooseHeldLinesFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Held Lines"), QString(),
                                            QStringLiteral("Logs (*.txt);;All Files (*)"));
    };
    yieldToUser = ProcessWaitingInput;
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the canvas
}

// The run's own destructor switches the output off if a run is active.
CVeskView::~CVeskView() = default;

void CVeskView::OnDraw(CDC* pDC)
{
    RECT rc{0, 0, width(), height()};
    pDC->DrawText("Keithley Sourcemeter 2400", -1, &rc, DT_SINGLELINE | DT_CENTER);
    rc.top += kTitleBandPx;

    if (m_state.timerPending) {
        if (!setTimer())
            messageBox(QStringLiteral("Not enough timers available for this window."),
                       QStringLiteral("Vesk Application"), QString());
        m_state.timerPending = 0; // asked once per process, armed or not
    }

    const std::string clock = FormatClockLine(m_state.elapsedTime, m_state.reading[0]);
    CFont font(ClockFont());
    {
        const SelectedObject selected(*pDC, font); // the old font is back before the chart draws
        pDC->DrawText(clock.c_str(), -1, &rc, DT_SINGLELINE);
    }

    if (m_state.sampleCount <= 0)
        return;
    const RECT rcChart{rc.left, rc.top - kTitleBandPx + kChartTopPx, rc.right, rc.bottom};
    CGraph graph(pDC, rcChart);
    graph.AddSeries(m_state.sampleCount, m_history.time, m_history.channel[m_run.m_nChannel],
                    GS_LINES + GM_SQUARE, GV_F64, GV_F64, 1, 1);
    graph.SetTitles("Time [s]", "Amplitude");
    (void)graph.Draw(); // a chart too small to draw paints its background only
}

void CVeskView::paintEvent(QPaintEvent*)
{
    if (m_canvas.size() != size())
        m_canvas = QImage(size(), QImage::Format_RGB32);
    m_canvas.fill(palette().color(QPalette::Base)); // the erased background
    {
        CImageDC dc(&m_canvas);
        OnDraw(&dc);
    }
    // Drawn at the window's own pixels, which the chart's pixel rules are
    // about. At a whole scale factor each becomes a block of device pixels,
    // sharp; at a fraction of one, pixels of unequal size would make lines
    // uneven, so the image is scaled smoothly.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    painter.drawImage(0, 0, m_canvas);
}

void CVeskView::timerEvent(QTimerEvent* event)
{
    if (m_state.running && !m_yielding) {
        YieldToUser();
        if (m_closing)
            return; // no sample once the window has decided to close
    }
    OnTimer(static_cast<unsigned>(event->timerId()));
}

// A tick is low priority: a sample may hold the thread for 20 s, and a
// click, key or close request that is waiting (a Stop among them) must not
// wait behind it. It goes first, and what it opens is drawn before the
// sample starts. A tick that a dialog opened here delivers meanwhile finds
// m_yielding set and takes no second turn.
void CVeskView::YieldToUser()
{
    m_yielding = true;
    yieldToUser();
    if (m_state.running && m_run.SampleDueOnNextTick() && m_run.LastReadWasSilent()) {
        emit waitingForInstrument(QString::fromStdString(WaitingNotice(m_run.Account().port)));
        yieldToUser();
    }
    m_yielding = false;
}

bool CVeskView::OnClose()
{
    if (m_heldLines.Pending() && !m_heldLines.Settle([this] { EndRunOnClose(); }))
        return false;
    m_closing = true;
    if (m_state.running)
        m_run.StopMeasurement(RunEndReason::WindowClosed);
    return true;
}

bool CVeskView::OnStopSignal(std::string* error)
{
    const bool wasRunning = m_state.running != 0;
    const bool saved = m_run.StopOnSignal(error);
    m_closing = true;
    if (wasRunning) {
        m_runEnd = RunEnd::Stopped;
        emit runChanged();
    }
    return saved;
}

// Before held lines are saved or discarded on closing: their number is final
// only once the run has ended. Told as a Stop, in case the window stays open.
void CVeskView::EndRunOnClose()
{
    m_run.StopMeasurement(RunEndReason::WindowClosed);
    m_runEnd = RunEnd::Stopped;
    emit runChanged();
}

// The status bar is told once per tick: runChanged when the tick changed
// what it shows (a sample, a notice, the end), else runTicked for the time
// left alone.
void CVeskView::OnTimer(unsigned timerId)
{
    const int wasRunning = m_state.running;
    m_inTick = true;
    m_changedInTick = false;
    m_run.OnTimer(timerId);
    m_inTick = false;
    if (wasRunning && !m_state.running)
        RunEnded(RunEnd::TimeUp);
    else if (m_changedInTick)
        emit runChanged();
    else if (wasRunning)
        emit runTicked();
}

// Told in the status bar; lines the disk never took are saved unless the
// user discards them. A run that ends while the question is open (on
// closing, say) leaves the answer to it.
void CVeskView::RunEnded(RunEnd end)
{
    m_runEnd = end;
    emit runChanged();
    if (m_closing || !m_heldLines.Pending())
        return;
    (void)m_heldLines.Settle(); // Cancel keeps them: closing and Start ask again
    emit runChanged();
}

// A new run's Start forgets the last one's held lines: they are settled first.
void CVeskView::OnMeasurementStart()
{
    if (!m_state.running && m_heldLines.Pending() && !m_heldLines.Settle())
        return;
    m_runEnd = RunEnd::None;
    m_run.OnMeasurementStart();
    if (m_state.running)
        m_heldLines.Forget();
}

void CVeskView::OnMeasurementStop()
{
    const bool wasRunning = m_state.running != 0;
    m_run.OnMeasurementStop();
    if (wasRunning)
        RunEnded(RunEnd::Stopped);
}

void CVeskView::OnChannel(int k)
{
    m_run.m_nChannel = k;
    RequestRepaint();
}

void CVeskView::OnUpdateChannel(CCmdUI* pCmdUI, int k) const
{
    pCmdUI->SetCheck(m_run.m_nChannel == k);
}

void CVeskView::OnUpdateMeasurementStart(CCmdUI* pCmdUI) const
{
    pCmdUI->Enable(m_state.running == 0);
}

void CVeskView::OnUpdateMeasurementStop(CCmdUI* pCmdUI) const
{
    pCmdUI->Enable(m_state.running != 0);
}

QString CVeskView::RunProblem() const
{
    const RunAccount account = m_run.Account();
    // A run that ended short of a whole log says why, where notices go.
    if (!m_state.running && m_runEnd != RunEnd::None && !RunTrouble(account).empty())
        return QString::fromStdString(RunEndNotice(account, m_runEnd));
    const std::string notice = RunNotice(m_state, account, m_run.FailedStart());
    return notice.empty() ? m_alarms.PaneNotice(account) : QString::fromStdString(notice); // trouble first
}

std::optional<SetupSettings> CVeskView::PromptSettings(int presetPortIndex)
{
    if (m_presetSettings) {
        auto settings = std::exchange(m_presetSettings, std::nullopt);
        return settings;
    }
    CComPortDlg dlg(this);
    dlg.m_nPort = presetPortIndex;
    dlg.SetPortChoices(m_portBindings ? m_portBindings->Choices()
                                      : PortBindings::FixedChoices(m_run.Link().Ports()));
    // Start empties the file. One with data in it is replaced only on Yes
    // (or Replace), or continued; No shows the same dialog again, with
    // everything as just entered.
    std::optional<ContinueChoice> choice;
    do {
        if (runSetupDialog(dlg) != CComPortDlg::IDOK)
            return std::nullopt;
        choice = AskAboutFile(dlg.m_strFile.toStdString());
    } while (choice == ContinueChoice::No);
    SetupSettings settings = dlg.Settings();
    // Continue goes by the record: the dialog's other values do not count.
    settings.resume = choice == ContinueChoice::Continue;
    if (const auto binding = dlg.NewBinding(); binding && m_portBindings && !settings.resume)
        m_portBindings->Bind(binding->first, binding->second);
    return settings;
}

// None: the file holds nothing to lose. A run cut short that no other
// process writes may be continued; anything else is replaced or kept, and
// a finished run says so first. A file beside another log is refused, and
// the dialog shows again.
std::optional<ContinueChoice> CVeskView::AskAboutFile(const std::string& file)
{
    if (const std::string refused = RefusedRunOutput({}, file); !refused.empty()) {
        messageBox(QString::fromStdString(refused), QLatin1String(kAppName), QString());
        return ContinueChoice::No;
    }
    if (!HoldsData(file))
        return std::nullopt;
    const std::string fullPath = FullPath(file);
    const Continuation plan = ContinuationOf(fullPath, m_clock.WallMs());
    if (plan.kind == Continuation::Kind::Continue && LockHolder(fullPath).empty())
        return askContinue(QString::fromStdString(ContinueQuestionText(fullPath, plan)));
    const std::string question = ReplaceQuestionText(fullPath, FinishedRunOf(fullPath));
    return askReplace(QString::fromStdString(question)) ? ContinueChoice::Replace : ContinueChoice::No;
}

void CVeskView::ShowStartFailure(const StartFailure& failure)
{
    const MessageText message = StartFailureMessage(failure);
    messageBox(QString::fromStdString(message.text), QLatin1String(kAppName),
               QString::fromStdString(message.details));
}

void CVeskView::RequestRepaint()
{
    update();
    if (m_inTick)
        m_changedInTick = true; // told once, when the tick ends
    else
        emit runChanged();
}

} // namespace vesk
