#pragma once
#include "cmd_ui.h"
#include "measurement_run.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class CDC;

namespace vesk {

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
    // The window is closing: a running measurement stops as Stop does, and no
    // sample follows.
    void OnClose();

    // Starts the next run with these settings instead of asking (demo runs).
    void PresetNextSettings(const SetupSettings& settings) { m_presetSettings = settings; }

    // Seams for the window-system services the painting relies on.
    std::function<bool()> setTimer;
    std::function<void(const QString& text, const QString& caption)> messageBox;
    // Handles the input and painting that are waiting, without ticks.
    std::function<void()> yieldToUser;

    const MeasurementRun& Run() const { return m_run; }
    MeasurementRun& Run() { return m_run; }

signals:
    void runChanged();
    // A sample is about to hold the window for up to 20 s; the text says so.
    void waitingForInstrument(const QString& notice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void YieldToUser();
    std::optional<SetupSettings> PromptSettings(int presetPortIndex) override;
    void ShowMessage(const std::string& text) override;
    void RequestRepaint() override;

    RunState& m_state;
    SampleHistory& m_history;
    MeasurementRun m_run;
    QImage m_canvas;
    std::optional<SetupSettings> m_presetSettings;
    bool m_yielding = false;
    bool m_closing = false;
};

} // namespace vesk
