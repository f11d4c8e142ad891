#include "app/cli/stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGTERM};

int g_pipe[2] = {-1, -1}; // written by the handler, read by the event loop

void OnSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    (void)!::write(g_pipe[1], &byte, 1); // a full pipe already holds a stop
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent)
{
    // Non-blocking: the handler must never wait on a full pipe, and Drain
    // reads until it is empty. Close-on-exec: a started program (the
    // simulated instrument) must not hold our ends.
    if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return; // no pipe, no clean stop: the signals keep their default action
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a sample's port calls go on undisturbed
    for (const int stop : kStopSignals)
        (void)::sigaction(stop, &action, nullptr);
}

StopSignals::~StopSignals()
{
    for (const int stop : kStopSignals)
        (void)::signal(stop, SIG_DFL);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            (void)::close(fd);
        fd = -1;
    }
}

std::string StopSignals::Name(int signalNumber)
{
    switch (signalNumber) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signalNumber);
    }
}

void StopSignals::Drain()
{
    char byte = 0;
    int last = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        emit stopRequested(last);
}

} // namespace vesk
