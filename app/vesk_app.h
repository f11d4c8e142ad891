#pragma once
#include "app/cli/command_line.h"
#include "app/cli/front_end_line.h"
#include "app/cli/stop_signals.h"
#include "app/main_frame.h"

#include <QSettings>
#include <memory>

namespace vesk {

// The application: owns the line to the instrument and the one window, and
// acts on the command line.
class CVeskApp {
public:
    // settings: where the Setup dialog's port bindings are remembered; by
    // default the user's own (~/.config/Vesk/Vesk.conf on Linux).
    explicit CVeskApp(CommandLine commandLine, std::unique_ptr<QSettings> settings = nullptr);
    ~CVeskApp();
    CVeskApp(const CVeskApp&) = delete;
    CVeskApp& operator=(const CVeskApp&) = delete;

    // Creates the document, frame and view and shows the frame; false when
    // the process should end (reported already).
    bool InitInstance();

    CMainFrame* Frame() const { return m_frame.get(); }
    CVeskView* View() const { return m_view; }

    // What a stop signal leaves to say on standard error; the program then ends.
    void OnStopSignal(int signalNumber);

private:
    void StartDemoRun(int seconds);

    CommandLine m_commandLine;
    FrontEndLine m_line;
    CVeskDoc m_doc;
    CVeskView* m_view = nullptr;
    // Last, so the window (and with it a running measurement) goes first,
    // while the port and the simulator are still there.
    std::unique_ptr<CMainFrame> m_frame;
    StopSignals m_stopSignals;
};

} // namespace vesk
