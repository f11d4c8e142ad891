#pragma once
#include "app/alarm/command_process.h"
#include "measurement/limits/alarm_event.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <string>

namespace vesk {

// What the command is told of the run besides the event.
struct AlarmContext {
    QDateTime started; // the instant 0 s of the run stands for
    std::string log;   // the log's full path
    std::string port;  // "COM1 (/dev/ttyUSB0)"
};

// The environment an alarm command gets on top of the program's:
// VESK_EVENT (high, low, silent, or end), VESK_VALUE (the sample's value,
// empty for a failed one), VESK_LIMIT, VESK_TIME_S (seconds since Start),
// VESK_TIME (ISO 8601 with offset), VESK_LOG and VESK_PORT.
QStringList AlarmEnvironment(const AlarmChange& change, const AlarmContext& context);

// Runs the user's command at each event start and end, without a shell and
// without waiting for it: the sample that made the event is never held up.
// Each run is reaped when it ends; one still running at its limit is
// ended with every process it started (command_process.h) and reported. A
// command that fails or cannot start is reported with its reason. Its
// standard output is discarded (without a window it would mix with the log
// lines) and its standard error is the program's.
class AlarmCommand : public QObject {
    Q_OBJECT
public:
    // words: program and arguments (SplitCommandWords).
    explicit AlarmCommand(QStringList words, CommandLimits limits = {}, QObject* parent = nullptr);

    void Run(const AlarmChange& change, const AlarmContext& context);
    // Commands started and not yet reaped, with processes they left behind.
    int Running() const { return m_running; }
    const QStringList& Words() const { return m_words; }

signals:
    // A notice for the user: "Alarm command notify-lab failed: exit status 3",
    // "Alarm command notify-lab was still running after 30 s and was ended
    // with its process group (SIGTERM)".
    void trouble(const QString& text);
    // The command's process has started (for the delay figure).
    void started();

private:
    QString Notice(const CommandEnd& end) const;

    QStringList m_words;
    CommandLimits m_limits;
    int m_running = 0;
};

} // namespace vesk
