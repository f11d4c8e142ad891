/*
 * Starts the user's alarm command for a change and turns the way it ended into a notice. Run
 * builds the environment, hands it to a new CommandProcess and returns; the process reports later
 * through its ended signal, where the count is lowered and Notice words the trouble. Several runs
 * may go on at once, each with its own process object.
 */
#include "app/alarm/alarm_command.h"

#include "common/number_format.h"
#include "measurement/record/run_record.h"

#include <QProcessEnvironment>

#include <chrono>
#include <cmath>

namespace vesk {
namespace {

QString Number(double value)
{
    return QString::fromStdString(FormatGeneral(value, 15));
}

QString Name(const QStringList& words)
{
    return words.isEmpty() ? QString() : words.first();
}

} // namespace

QStringList AlarmEnvironment(const AlarmChange& change, const AlarmContext& context)
{
    // Seconds are rounded to whole milliseconds: 12.3456 s becomes 12346 ms, in step with the
    // three decimals of VESK_TIME_S.
    const QDateTime at = context.started.addMSecs(std::llround(change.at * 1000.0));
    const QString event = change.started ? QString::fromLatin1(AlarmKindName(change.event.kind)) : QStringLiteral("end");
    return {QStringLiteral("VESK_EVENT=") + event,
            QStringLiteral("VESK_VALUE=") + (change.value ? Number(*change.value) : QString()),
            QStringLiteral("VESK_LIMIT=") + Number(change.event.limit),
            QStringLiteral("VESK_TIME_S=") + QString::fromStdString(FormatFixed(change.at, 3)),
            QStringLiteral("VESK_TIME=") + WithOffset(at),
            QStringLiteral("VESK_LOG=") + QString::fromStdString(context.log),
            QStringLiteral("VESK_PORT=") + QString::fromStdString(context.port)};
}

AlarmCommand::AlarmCommand(QStringList words, CommandLimits limits, QObject* parent)
    : QObject(parent), m_words(std::move(words)), m_limits(limits)
{
    // Each run is a child: one still going when the command goes ends with it.
}

void AlarmCommand::Run(const AlarmChange& change, const AlarmContext& context)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first '=' alone divides name from value, so VESK_LOG=/data/a=b.log keeps /data/a=b.log
    // whole. An inherited variable of the same name is replaced.
    for (const QString& entry : AlarmEnvironment(change, context))
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    auto* process = new CommandProcess(m_words, environment, m_limits, this);
    connect(process, &CommandProcess::started, this, &AlarmCommand::started);
    // deleteLater and not delete, because this handler runs while the process is still emitting
    // the signal.
    connect(process, &CommandProcess::ended, this, [this, process](const CommandEnd& end) {
        --m_running;
        process->deleteLater();
        if (const QString text = Notice(end); !text.isEmpty())
            emit trouble(text);
    });
    // Counted before Start(): a failure to start may be reported from inside that call, and the
    // handler would then bring the count to -1.
    ++m_running;
    process->Start();
}

// An empty text means there is nothing to report; Run emits no trouble for it.
QString AlarmCommand::Notice(const CommandEnd& end) const
{
    const QString name = Name(m_words);
    const auto seconds = [](std::chrono::milliseconds ms) {
        return QString::number(std::chrono::duration<double>(ms).count());
    };
    // %3 stays empty for Terminated; for Killed with a grace of 5000 ms it becomes ", then SIGKILL
    // after 5 s".
    const QString ended = QStringLiteral("Alarm command %1 was still running after %2 s and was ended with its "
                                         "process group (SIGTERM%3)");
    switch (end.kind) {
    case CommandEnd::Kind::Exited:
        if (end.exitStatus == 0)
            return {};
        return QStringLiteral("Alarm command %1 failed: exit status %2").arg(name).arg(end.exitStatus);
    case CommandEnd::Kind::Signalled:
        return QStringLiteral("Alarm command %1 failed: it was ended by a signal").arg(name);
    case CommandEnd::Kind::NotStarted:
        return QStringLiteral("Alarm command %1 could not be started: %2").arg(name, end.error);
    case CommandEnd::Kind::Terminated: return ended.arg(name, seconds(m_limits.run), QString());
    case CommandEnd::Kind::Killed:
        return ended.arg(name, seconds(m_limits.run), ", then SIGKILL after " + seconds(m_limits.grace) + " s");
    }
    return {};
}

} // namespace vesk
