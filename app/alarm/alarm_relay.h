#pragma once
#include "app/alarm/alarm_command.h"
#include "measurement/run/run_watch.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

// Tells the user of each event of a run's limits: its notice goes to `say`
// (a warning when it starts, a notice when it ends), and the alarm command,
// when there is one, runs. A command's trouble is a notice too. The front
// end chooses where the words go: standard error and the journal, or the
// window's message pane.
class AlarmRelay : public QObject {
    Q_OBJECT
public:
    using Say = std::function<void(bool warning, const std::string& text)>;
    using Context = std::function<AlarmContext()>;

    AlarmRelay(RunWatch& watch, Context context, Say say, QObject* parent = nullptr);

    // Words of the command (SplitCommandWords); none: no command. The next
    // event runs the new one; one already running is let finish.
    void SetCommand(std::optional<QStringList> words, CommandLimits limits = {});
    bool HasCommand() const { return m_command != nullptr; }
    AlarmCommand* Command() { return m_command.get(); }

signals:
    // An event with no command to run (the window shows a desktop notification).
    void uncommanded(const QString& text);

private:
    void OnChange(const AlarmChange& change);

    Context m_context;
    Say m_say;
    std::unique_ptr<AlarmCommand> m_command;
    std::vector<std::unique_ptr<AlarmCommand>> m_retired; // let finish what they started
};

} // namespace vesk
