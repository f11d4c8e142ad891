#pragma once
#include "port_names.h"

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
};

// Reads the program's arguments; args[0] is the program itself, as in
// QCoreApplication::arguments(). Pure: prints nothing and touches no file.
CommandLine ParseCommandLine(const QStringList& args);

// The text of --help.
QString UsageText();

} // namespace vesk
