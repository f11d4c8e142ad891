#pragma once
#include "app/cmd_ui.h"
#include "app/continue_box.h"
#include "app/held_lines_question.h"
#include "app/window_alarms.h"
#include "measurement/run/measurement_run.h"
#include "measurement/line/port_bindings.h"
#include "measurement/words/run_progress.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class CComPortDlg;

namespace vesk {

class CDC;

// The one view: paints the run state and hands commands and timer ticks to
// the measurement run. It never touches the port itself.
class CVeskView : public QWidget,
                  private ISettingsPrompt,
                  private IMessageBox,
                  private IRepaintRequest {
    Q_OBJECT
public:
    CVeskView(RunState& run, SampleHistory& history, InstrumentLink& link, IClock& clock,
              QWidget* parent = nullptr);
    ~CVeskView() override;

    void OnDraw(CDC* pDC);
    void OnTimer(unsigned timerId);
    void OnMeasurementStart();
    void OnMeasurementStop();
    void OnChannel(int k);
    void OnUpdateChannel(CCmdUI* pCmdUI, int k) const;
    void OnUpdateMeasurementStart(CCmdUI* pCmdUI) const;
    void OnUpdateMeasurementStop(CCmdUI* pCmdUI) const;

    // What the status bar should say about the run; empty when all is well.
    QString RunProblem() const;
    // How the latest run ended; None while one runs or after another Start.
    RunEnd LastRunEnd() const { return m_runEnd; }
    // A measurement runs: Stop is offered.
    bool IsRunning() const { return m_state.running != 0; }
    // The window is closing: a running measurement stops as Stop does, and no
    // sample follows. Lines still held are saved or discarded first; false
    // when the user cancels that, and the window stays open.
    bool OnClose();
    // A logout, a shutdown or a closed terminal (SIGTERM, SIGHUP, SIGINT):
    // no question can be asked, so the run ends as Stop does and held lines
    // are saved beside the log (MeasurementRun::StopOnSignal). False, with
    // the reason, when lines stay held.
    bool OnStopSignal(std::string* error);

    // Starts the next run with these settings instead of asking (demo runs).
    void PresetNextSettings(const SetupSettings& settings) { m_presetSettings = settings; }
    // Where the Setup dialog's port bindings go; without them the dialog
    // shows the link's ports and cannot change them.
    void SetPortBindings(PortBindings* bindings) { m_portBindings = bindings; }

    // Seams for the window-system services the painting relies on.
    std::function<bool()> setTimer;
    // A modal box with an OK button; details, when not empty, behind its
    // "Show Details..." button: the whole reason, which the text leaves out.
    std::function<void(const QString& text, const QString& caption, const QString& details)> messageBox;
    // Asks whether the output file, which holds data, may be replaced; the
    // text names it (ReplaceQuestionText). No is the default answer.
    std::function<bool(const QString& text)> askReplace;
    // Asks instead when that file holds a run cut short that can go on
    // (no other process writes it): the text says what Continue will do.
    std::function<ContinueChoice(const QString& text)> askContinue;
    // Shows the Setup dialog modally and returns its DoModal result.
    std::function<int(CComPortDlg& dlg)> runSetupDialog;
    // Log lines are held that no file took: shows the text and asks what
    // becomes of these count lines (AskAboutHeldLines).
    HeldLinesQuestion::Ask askHeldLines;
    // Asks for a file to save held lines to; empty when the user cancels.
    HeldLinesQuestion::ChooseFile chooseHeldLinesFile;
    // Handles the input and painting that are waiting, without ticks.
    std::function<void()> yieldToUser;

    const MeasurementRun& Run() const { return m_run; }
    MeasurementRun& Run() { return m_run; }
    WindowAlarms& Alarms() { return m_alarms; }

signals:
    // What the status bar shows of the run has changed; at most once a tick.
    void runChanged();
    // A tick of a run went by and changed only the time left.
    void runTicked();
    // A sample is about to hold the window for up to 20 s; the text says so.
    void waitingForInstrument(const QString& notice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void YieldToUser();
    void RunEnded(RunEnd end);
    void EndRunOnClose();
    std::optional<SetupSettings> PromptSettings(int presetPortIndex) override;
    std::optional<ContinueChoice> AskAboutFile(const std::string& file);
    void ShowStartFailure(const StartFailure& failure) override;
    void RequestRepaint() override;

    RunState& m_state;
    SampleHistory& m_history;
    IClock& m_clock;
    MeasurementRun m_run;
    WindowAlarms m_alarms{m_run};
    QImage m_canvas;
    HeldLinesQuestion m_heldLines{m_run, askHeldLines, chooseHeldLinesFile};
    std::optional<SetupSettings> m_presetSettings;
    PortBindings* m_portBindings = nullptr;
    RunEnd m_runEnd = RunEnd::None;
    bool m_yielding = false;
    bool m_inTick = false;
    bool m_changedInTick = false;
    bool m_closing = false;
};

} // namespace vesk
