/*
 * Parses the command line and hands the process to one mode: help, version or an error, a one-off
 * command, a run without a window, or the window itself. The commands are tried in a fixed order
 * and the first one present decides the exit status. Only the last path creates a QApplication
 * here, after checking for a display.
 */
#include "common/app_identity.h"
#include "common/broken_pipe.h"
#include "app/cli/command_line.h"
#include "app/cli/exit_status.h"
#include "app/cli/note_command.h"
#include "app/headless/run_without_window.h"
#include "app/results/export_command.h"
#include "app/results/stats_command.h"
#include "app/whole_run/plot_command.h"
#include "app/vesk_app.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv)
{
    vesk::IgnoreBrokenPipeSignal();
    // Read the command line before any window system is touched, so --help
    // and a bad binding work without a display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const vesk::CommandLine commandLine = vesk::ParseCommandLine(args);
    switch (commandLine.action) {
    case vesk::CommandLine::ShowHelp:
    case vesk::CommandLine::ShowVersion:
        // Help and version go to standard output with status 0, while a refused command line goes
        // to standard error.
        std::fputs(qPrintable(commandLine.message + QLatin1Char('\n')), stdout);
        return 0;
    case vesk::CommandLine::Error:
        std::fputs(qPrintable(QStringLiteral("vesk: ") + commandLine.message + QLatin1Char('\n')), stderr);
        return vesk::ExitCode(vesk::ExitStatus::BadOptions);
    case vesk::CommandLine::Run:
        break;
    }
    if (commandLine.note)
        return vesk::RunNoteCommand(*commandLine.note, QDateTime::currentDateTimeUtc(), stderr);
    // Gets argc and argv as well, unlike the other commands beside it.
    if (commandLine.plot)
        return vesk::RunPlot(*commandLine.plot, argc, argv);
    if (commandLine.stats)
        return vesk::RunStats(*commandLine.stats);
    if (commandLine.exportCsv)
        return vesk::RunExport(*commandLine.exportCsv);
    if (commandLine.noWindow)
        return vesk::RunWithoutWindow(commandLine, argc, argv);
    // Checked before QApplication is built, because Qt ends the process itself when it cannot open
    // a display.
    if (!vesk::DisplayAvailable()) {
        std::fputs("vesk: no display to open the window on (DISPLAY is not set); "
                   "use --no-window to run in the terminal\n", stderr);
        return vesk::ExitCode(vesk::ExitStatus::BadOptions);
    }

    // May take Qt's own options out of argc and argv; commandLine was parsed from the full list
    // before.
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QLatin1String(vesk::kAppName));
    QApplication::setApplicationVersion(QLatin1String(vesk::kAppVersion));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/vesk-64.png"));
    icon.addFile(QStringLiteral(":/icons/vesk-128.png"));
    QApplication::setWindowIcon(icon);
    // Declared after qapp, so it is destroyed first, while the QApplication that widgets need
    // still exists.
    vesk::CVeskApp app(commandLine);
    if (!app.InitInstance())
        return vesk::ExitCode(vesk::ExitStatus::StartFailed); // the simulated instrument did not start, say
    return qapp.exec();
}
