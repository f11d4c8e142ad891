#pragma once
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <optional>

namespace vesk {

// How long a command may take, and how long its group has to end once told.
struct CommandLimits {
    std::chrono::milliseconds run{30000};  // from its start to SIGTERM to its group
    std::chrono::milliseconds grace{5000}; // from SIGTERM to SIGKILL
};

// How one run of a command ended.
struct CommandEnd {
    enum class Kind {
        Exited,     // by itself, with exitStatus; its group ended within the limit
        Signalled,  // by a signal that Vesk did not send
        NotStarted, // it could not be started, for `error`
        Terminated, // at the limit: its group was sent SIGTERM and ended
        Killed,     // its group was still there after the grace and was sent SIGKILL
    };
    Kind kind = Kind::Exited;
    int exitStatus = 0;
    QString error; // the system's text
};

// One run of a command, as the process group it leads (process_group.h):
// at the limit the whole group is sent SIGTERM, and SIGKILL after the
// grace if a process of it is left. It has ended when its own process has
// and no process of its group is left: a child left running by a shell
// that has exited still counts. Standard input and output are the null
// device, standard error the program's.
class CommandProcess : public QObject {
    Q_OBJECT
public:
    CommandProcess(const QStringList& words, const QProcessEnvironment& environment, CommandLimits limits,
                   QObject* parent);
    // What is left of the group when the program ends goes with it, at once.
    ~CommandProcess() override;

    void Start();

signals:
    void started();
    void ended(const CommandEnd& end);

private:
    enum class Stage { Running, Terminated, Killed };
    void OnFinished(int status, QProcess::ExitStatus how);
    void OnLimit();
    void OnGrace();
    void Settle();

    QProcess m_process;
    CommandLimits m_limits;
    QTimer m_limit;
    QTimer m_grace;
    QTimer m_poll; // while the command's own process has ended and its group has not
    qint64 m_group = 0;
    Stage m_stage = Stage::Running;
    std::optional<CommandEnd> m_own; // how the command's own process ended
    bool m_ended = false;
};

} // namespace vesk
