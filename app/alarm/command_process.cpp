#include "app/alarm/command_process.h"

#include "app/alarm/process_group.h"

#include <csignal>

namespace vesk {
namespace {

// How often a group left behind by its command is looked at: a listing of
// /proc, a few each second, costs no more than an idle window.
constexpr std::chrono::milliseconds kPollMs{200};

void Arm(QTimer& timer, std::chrono::milliseconds interval, bool once)
{
    timer.setSingleShot(once);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    timer.setInterval(interval);
}

} // namespace

CommandProcess::CommandProcess(const QStringList& words, const QProcessEnvironment& environment,
                               CommandLimits limits, QObject* parent)
    : QObject(parent), m_limits(limits)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(words.first());
    m_process.setArguments(words.mid(1));
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    LeadOwnSession(m_process);
    Arm(m_limit, m_limits.run, true);
    Arm(m_grace, m_limits.grace, true);
    Arm(m_poll, kPollMs, false);
    connect(&m_limit, &QTimer::timeout, this, &CommandProcess::OnLimit);
    connect(&m_grace, &QTimer::timeout, this, &CommandProcess::OnGrace);
    connect(&m_poll, &QTimer::timeout, this, &CommandProcess::Settle);
    connect(&m_process, &QProcess::started, this, [this] {
        m_group = m_process.processId();
        m_limit.start();
        emit started();
    });
    connect(&m_process, &QProcess::finished, this, &CommandProcess::OnFinished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // the others end in finished()
        m_own = CommandEnd{CommandEnd::Kind::NotStarted, 0, m_process.errorString()};
        Settle();
    });
}

CommandProcess::~CommandProcess()
{
    m_process.disconnect(this);
    if (!m_ended && GroupLives(m_group))
        (void)SignalGroup(m_group, SIGKILL); // none left to take it: nothing to end
    if (m_process.state() != QProcess::NotRunning)
        (void)m_process.waitForFinished(1000); // reaped, or left to the system after 1 s
}

void CommandProcess::Start()
{
    m_process.start();
}

void CommandProcess::OnFinished(int status, QProcess::ExitStatus how)
{
    m_own = how == QProcess::CrashExit ? CommandEnd{CommandEnd::Kind::Signalled, 0, {}}
                                       : CommandEnd{CommandEnd::Kind::Exited, status, {}};
    Settle();
}

void CommandProcess::OnLimit()
{
    if (GroupLives(m_group) && SignalGroup(m_group, SIGTERM)) {
        m_stage = Stage::Terminated;
        m_grace.start();
        m_poll.start(); // the group may outlive the command's own process
    }
    Settle();
}

void CommandProcess::OnGrace()
{
    if (GroupLives(m_group) && SignalGroup(m_group, SIGKILL))
        m_stage = Stage::Killed;
    Settle();
}

// Reports the end once the command's own process has been reaped and its
// group is gone; after SIGKILL nothing of it can go on.
void CommandProcess::Settle()
{
    if (m_ended || !m_own)
        return;
    if (m_stage != Stage::Killed && GroupLives(m_group)) {
        if (!m_poll.isActive())
            m_poll.start();
        return;
    }
    m_ended = true;
    m_limit.stop();
    m_grace.stop();
    m_poll.stop();
    CommandEnd end = *m_own;
    if (m_stage == Stage::Terminated)
        end = {CommandEnd::Kind::Terminated, 0, {}};
    else if (m_stage == Stage::Killed)
        end = {CommandEnd::Kind::Killed, 0, {}};
    emit ended(end);
}

} // namespace vesk
