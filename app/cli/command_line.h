#pragma once
#include "app/cli/note_request.h"
#include "app/cli/plot_request.h"
#include "app/cli/result_requests.h"
#include "app/cli/watch_options.h"
#include "measurement/line/port_names.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {

// What the program was asked to do, read before any window opens.
struct CommandLine {
    enum Action { Run, ShowHelp, ShowVersion, Error };

    Action action = Run;
    // The help text, the version text or the error, without a trailing newline.
    QString message;
    // Start the simulated instrument and bind COM1 to it.
    bool simulate = false;
    // Extra arguments for the simulated instrument (from --sim-fault).
    QStringList simulatorArguments;
    // COMn=DEVICE bindings from --port.
    PortMap ports;
    // The one document file name, if given.
    std::optional<QString> documentFile;
    // Start a run on COM1 at once; the window closes after this many seconds (0: stays open).
    std::optional<int> demoRunSeconds;

    // A run without a window (--no-window), with the Setup dialog's values
    // given here. The numbers are kept as typed: the dialog's own rules check them.
    bool noWindow = false;
    // The values are none where not given: a continued run takes its
    // record's instead, a new one the dialog's defaults.
    int portNumber = 1;                  // n of COMn, from the last --port
    bool portGiven = false;              // a --port chose it
    std::optional<QString> outputFile;   // --output
    std::optional<QString> interval;        // --interval [s]
    std::optional<QString> measurementTime; // --time [s]
    bool force = false;                  // --force: replace a log that holds data
    bool untilStopped = false;           // --until-stopped: no measurement time, a signal ends the run
    bool resume = false;                 // --resume: continue the unfinished run in the log
    WatchOptions watch;                  // --low, --high, --stale, --on-alarm

    // --plot LOG --png OUT: draw a log's whole-run chart and exit.
    std::optional<PlotRequest> plot;
    // --stats LOG: print the figures of a log (or a span of it) and exit.
    std::optional<StatsRequest> stats;
    // --export LOG --csv OUT: write a log (or a span of it) as CSV and exit.
    std::optional<ExportRequest> exportCsv;
    // --note LOG TEXT: add a note to the log's notes and exit.
    std::optional<NoteRequest> note;
};

// Reads the program's arguments; args[0] is the program itself, as in
// QCoreApplication::arguments(). Pure: prints nothing and touches no file.
CommandLine ParseCommandLine(const QStringList& args);

// The text of --help.
QString UsageText();

// Whether a window can be shown at all: on Linux a display must be named
// (X11 or Wayland) unless another Qt platform is chosen. Without one Qt
// would abort with its own message.
bool DisplayAvailable();

} // namespace vesk
