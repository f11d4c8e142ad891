#include "app/vesk_app.h"

#include "common/app_identity.h"
#include "app/command_ids.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>

namespace vesk {

CVeskApp::CVeskApp(CommandLine commandLine, std::unique_ptr<QSettings> settings)
    : m_commandLine(std::move(commandLine)),
      m_settings(settings ? std::move(settings)
                          : std::make_unique<QSettings>(QLatin1String(kAppName), QLatin1String(kAppName))),
      m_line(TheRunState()),
      m_portBindings(m_line.ports, m_settings.get())
{
    // After the remembered bindings, so that --port wins until exit.
    m_portBindings.BindUntilExit(m_commandLine.ports);
}

CVeskApp::~CVeskApp() = default;

bool CVeskApp::InitInstance()
{
    if (m_commandLine.simulate) {
        m_simulator = std::make_unique<SimulatorProcess>(SimulatorProcess::DefaultProgram(),
                                                         m_commandLine.simulatorArguments);
        QString error;
        if (!StartOnSimulatedPort(*m_simulator, m_portBindings, &error)) {
            QMessageBox::warning(nullptr, QLatin1String(kAppName),
                                 QStringLiteral("The simulated instrument did not start: %1").arg(error));
            return false;
        }
    }
    if (m_commandLine.documentFile && !m_doc.OnOpenDocument(*m_commandLine.documentFile)) {
        QMessageBox::warning(nullptr, QLatin1String(kAppName),
                             QStringLiteral("Cannot open %1.").arg(*m_commandLine.documentFile));
        return false;
    }
    m_view = new CVeskView(TheRunState(), TheSampleHistory(), m_line.link, m_line.clock);
    m_view->SetPortBindings(&m_portBindings);
    m_frame = std::make_unique<CMainFrame>(m_doc, m_view);
    m_frame->show();
    if (m_commandLine.demoRunSeconds)
        StartDemoRun(*m_commandLine.demoRunSeconds);
    return true;
}

// A run with fixed settings at once, as if the Setup dialog had been confirmed:
// for demonstrations and screenshots without a human at the keyboard.
void CVeskApp::StartDemoRun(int seconds)
{
    SetupSettings settings;
    // A log of its own for each demo, kept afterwards, so that two demos never
    // share a file and no demo meets an earlier one's data.
    QTemporaryFile log(QDir::temp().filePath(QStringLiteral("vesk-demo-XXXXXX.txt")));
    log.setAutoRemove(false);
    if (log.open())
        settings.outputFile = log.fileName().toStdString();
    m_view->PresetNextSettings(settings);
    QTimer::singleShot(0, m_frame.get(), [this] { m_frame->OnCommand(cmd::MeasurementStart); });
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, m_frame.get(), &QWidget::close);
}

} // namespace vesk
