#include "app/vesk_app.h"

#include "common/app_identity.h"
#include "app/command_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>

namespace vesk {

CVeskApp::CVeskApp(CommandLine commandLine, std::unique_ptr<QSettings> settings)
    : m_commandLine(std::move(commandLine)), m_line(m_commandLine, TheRunState(), std::move(settings))
{
}

CVeskApp::~CVeskApp() = default;

bool CVeskApp::InitInstance()
{
    if (QString error; !m_line.StartSimulator(&error)) {
        QMessageBox::warning(nullptr, QLatin1String(kAppName),
                             QStringLiteral("The simulated instrument did not start: %1").arg(error));
        return false;
    }
    if (m_commandLine.documentFile && !m_doc.OnOpenDocument(*m_commandLine.documentFile)) {
        QMessageBox::warning(nullptr, QLatin1String(kAppName),
                             QStringLiteral("Cannot open %1.").arg(*m_commandLine.documentFile));
        return false;
    }
    m_view = new CVeskView(TheRunState(), TheSampleHistory(), m_line.Line().link, m_line.Line().clock);
    m_view->SetPortBindings(&m_line.Bindings());
    m_view->Alarms().UseSettings(m_line.Settings());
    m_frame = std::make_unique<CMainFrame>(m_doc, m_view);
    QObject::connect(&m_stopSignals, &StopSignals::stopRequested, m_frame.get(),
                     [this](int signalNumber) { OnStopSignal(signalNumber); });
    m_frame->show();
    if (m_commandLine.documentFile)
        m_frame->ShowLogIfItIsOne(*m_commandLine.documentFile);
    if (m_commandLine.demoRunSeconds)
        StartDemoRun(*m_commandLine.demoRunSeconds);
    return true;
}

// Every event loop ends, a dialog's too: nobody is there to answer it.
void CVeskApp::OnStopSignal(int signalNumber)
{
    std::string error;
    const std::string signal = StopSignals::Name(signalNumber);
    if (!m_view->OnStopSignal(&error))
        std::fprintf(stderr, "vesk: stopped by %s; held log lines not saved beside %s: %s\n", signal.c_str(),
                     m_view->Run().Log().Path().c_str(), error.c_str());
    else if (const LogLines lines = m_view->Run().Account().lines; lines.saved > 0)
        std::fprintf(stderr, "vesk: stopped by %s; %llu held log lines saved to %s\n", signal.c_str(),
                     static_cast<unsigned long long>(lines.saved), lines.savedTo.c_str());
    else
        std::fprintf(stderr, "vesk: stopped by %s\n", signal.c_str());
    QCoreApplication::exit(0);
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
