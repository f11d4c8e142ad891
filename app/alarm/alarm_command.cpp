#include "app/alarm/alarm_command.h"

#include "common/number_format.h"
#include "measurement/record/run_record.h"

#include <QProcess>
#include <QTimer>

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

AlarmCommand::AlarmCommand(QStringList words, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_words(std::move(words)), m_timeout(timeout)
{
}

// Commands still running when the program ends are ended with it.
AlarmCommand::~AlarmCommand()
{
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

void AlarmCommand::Run(const AlarmChange& change, const AlarmContext& context)
{
    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : AlarmEnvironment(change, context))
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process->setProcessEnvironment(environment);
    process->setProgram(m_words.first());
    process->setArguments(m_words.mid(1));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    auto* deadline = new QTimer(process);
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer); // a coarse timer may end it 5 % early
    connect(deadline, &QTimer::timeout, process, [this, process] {
        const QString text = QStringLiteral("Alarm command %1 was still running after %2 s and was ended")
                                 .arg(Name(m_words))
                                 .arg(std::chrono::duration<double>(m_timeout).count());
        process->setProperty("vesk_ended", text);
        process->kill();
    });
    connect(process, &QProcess::started, this, [this, deadline] {
        deadline->start(m_timeout);
        emit started();
    });
    connect(process, &QProcess::finished, this, [this, process](int status, QProcess::ExitStatus how) {
        QString text = process->property("vesk_ended").toString();
        if (text.isEmpty() && how == QProcess::CrashExit)
            text = QStringLiteral("Alarm command %1 failed: it was ended by a signal").arg(Name(m_words));
        else if (text.isEmpty() && status != 0)
            text = QStringLiteral("Alarm command %1 failed: exit status %2").arg(Name(m_words)).arg(status);
        Reap(process, text);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Reap(process, QStringLiteral("Alarm command %1 could not be started: %2")
                              .arg(Name(m_words), process->errorString()));
    });
    ++m_running;
    process->start();
}

void AlarmCommand::Reap(QProcess* process, const QString& text)
{
    --m_running;
    process->disconnect(this);
    process->deleteLater();
    if (!text.isEmpty())
        emit trouble(text);
}

} // namespace vesk
