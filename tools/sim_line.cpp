/*
 * Serves one end of a pseudo-terminal from a worker thread and answers read queries as a serial
 * instrument would. Start opens the line and launches Run, which polls, passes input through
 * Receive to Answer, and lets WriteSome send what Queue has collected. SendRaw and HangUpNow
 * change state under the mutex, wake the poll through a pipe and wait on the condition variable
 * for the worker. While it runs, the worker alone writes to the line or drops it; Stop joins it
 * before closing the descriptors.
 */
#include "tools/sim_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vesk::sim {

namespace {
// One byte on a 9600-baud line with a start bit, 8 data bits and 2 stop bits.
constexpr auto kByteTime = std::chrono::microseconds(1146);
// After this long an answer has surely reached the client's queue, so an empty queue means it was read.
constexpr auto kDeliveryTime = std::chrono::milliseconds(50);
// How often to look whether the client has read the last answer before a hang-up.
constexpr auto kHangUpCheck = std::chrono::milliseconds(5);
constexpr std::size_t kMaxLine = 4096;  // a longer "command" is noise; drop it

// A deadline may pass before the poll starts, and ppoll rejects a negative timeout, so such a wait
// becomes zero. The split keeps the nanosecond part below one second: 1146 us gives {0, 1146000}.
timespec ToTimespec(Clock::duration d)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, Clock::duration::zero()));
    return {static_cast<time_t>(ns.count() / 1000000000), static_cast<long>(ns.count() % 1000000000)};
}
} // namespace

// The options member is declared before fault and m_model, so it is already filled when they are
// initialised from it.
SimInstrument::Impl::Impl(SimOptions opts)
    : options(std::move(opts)), fault(options.fault), m_model(options.seed)
{
}

// Returns true at once if the worker is already running, even after a hang-up; a dropped line
// comes back only through Stop and a new Start.
bool SimInstrument::Impl::Start()
{
    std::lock_guard lock(mutex);
    if (m_running)
        return true;
    if (!OpenPty(pty))
        return false;
    if (::pipe(m_wake) != 0) {
        CloseFd(pty.slave);
        CloseFd(pty.master);
        return false;
    }
    // The read end must not block either, because Run drains the pipe until a read fails.
    for (int fd : m_wake)
        (void)::fcntl(fd, F_SETFL, O_NONBLOCK);  // a full pipe already means "wake up"
    // Timestamps and the drift of the readings count from here.
    m_started = Clock::now();
    m_running = true;
    m_stopping = hungUp = m_hangUpNow = m_hangUpArmed = false;
    m_out.clear();
    m_delayed.clear();
    m_line.clear();
    m_worker = std::thread([this] { Run(); });
    return true;
}

void SimInstrument::Impl::Stop()
{
    {
        std::lock_guard lock(mutex);
        if (!m_running)
            return;
        // The lock has to be released before the join, since Run needs it to see this flag and
        // leave its loop.
        m_stopping = true;
    }
    Wake();
    // Releases callers still waiting in SendRaw or HangUpNow.
    changed.notify_all();
    m_worker.join();
    std::lock_guard lock(mutex);
    CloseFd(pty.slave);
    CloseFd(pty.master);
    CloseFd(m_wake[0]);
    CloseFd(m_wake[1]);
    m_running = false;
}

void SimInstrument::Impl::SendRaw(const std::string& bytes)
{
    std::unique_lock lock(mutex);
    if (!m_running || hungUp || bytes.empty())
        return;
    Queue(bytes);
    // Bytes leave in order, so the running total marks the end of this text. With 30 bytes queued
    // and 25 sent, adding 4 waits until m_sent reaches 34. Sent means written to the master, not
    // yet read by the client.
    const std::uint64_t target = m_queued;
    Wake();
    changed.wait(lock, [&] { return m_sent >= target || hungUp || m_stopping; });
}

void SimInstrument::Impl::HangUpNow()
{
    std::unique_lock lock(mutex);
    if (!m_running || hungUp)
        return;
    // The worker may be polling the master right now, so it is asked to close the line instead of
    // having the descriptor closed under it.
    m_hangUpNow = true;
    Wake();
    changed.wait(lock, [&] { return hungUp || m_stopping; });
}

void SimInstrument::Impl::Wake()
{
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);  // EAGAIN: a wake-up is already pending
}

void SimInstrument::Impl::Run()
{
    std::unique_lock lock(mutex);
    while (!m_stopping) {
        auto now = Clock::now();
        if (m_hangUpNow || (m_hangUpArmed && m_out.empty() && ReplyTaken(now)))
            DropLine();
        // Every slow answer gets the same delay, so the front entry is always the earliest due.
        while (!m_delayed.empty() && m_delayed.front().first <= now) {
            Queue(m_delayed.front().second);
            m_delayed.pop_front();
        }
        const bool open = pty.master >= 0;
        const bool paced = options.lineTiming && now < m_nextByteAt;
        const bool canWrite = open && !m_out.empty() && !paced;
        std::optional<Clock::time_point> deadline;
        auto until = [&](Clock::time_point t) { deadline = deadline ? std::min(*deadline, t) : t; };
        if (!m_delayed.empty())
            until(m_delayed.front().first);
        if (open && !m_out.empty() && paced)
            until(m_nextByteAt);
        // Nothing in this poll signals that the client has emptied its queue, so that has to be
        // checked on a timer.
        if (m_hangUpArmed)
            until(now + kHangUpCheck);
        const int master = pty.master;
        lock.unlock();

        // After a hang-up master is -1, which poll ignores; the pipe alone then wakes the thread.
        std::array<pollfd, 2> fds{{{m_wake[0], POLLIN, 0},
                                   {master, static_cast<short>(POLLIN | (canWrite ? POLLOUT : 0)), 0}}};
        // A null timeout waits until a descriptor is ready. ppoll is used because poll's whole
        // milliseconds are too coarse for a byte time of 1.146 ms.
        const timespec wait = ToTimespec(deadline ? *deadline - now : Clock::duration::zero());
        const int ready = ::ppoll(fds.data(), fds.size(), deadline ? &wait : nullptr, nullptr);
        std::array<char, 256> buf{};
        if (ready > 0 && (fds[0].revents & POLLIN))
            while (::read(m_wake[0], buf.data(), buf.size()) > 0) {}
        std::string got;
        if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(master, buf.data(), buf.size());
            if (n > 0)
                got.assign(buf.data(), static_cast<std::size_t>(n));
        }
        // Runs without the lock and before Receive, so the callback sees the bytes before they
        // reach the transcript or get an answer.
        if (!got.empty() && options.onReceived)
            options.onReceived(got);

        lock.lock();
        now = Clock::now();
        if (!got.empty())
            Receive(got);
        // While the lock was released m_out could only grow, so canWrite still means there is
        // something to write.
        if (canWrite && pty.master >= 0 && (fds[1].revents & POLLOUT))
            WriteSome(now);
    }
}

void SimInstrument::Impl::Receive(const std::string& bytes)
{
    // A client that sends again has read the last answer: the line can go.
    if (m_hangUpArmed)
        m_hangUpNow = true;
    transcript += bytes;
    changed.notify_all();
    for (char c : bytes) {
        if (c != '\r') {
            if (m_line.size() < kMaxLine)
                m_line += c;
            continue;
        }
        // A line feed after the carriage return starts the next line and is trimmed there as a
        // blank, so "READ?\r\nREAD?\r" counts as two queries.
        if (IsReadQuery(m_line))
            Answer();
        m_line.clear();
    }
}

void SimInstrument::Impl::Answer()
{
    ++reads;
    // With hangUpAfterReads at 2, reads 1 and 2 are answered, the second one arms the hang-up, and
    // a third drops the line unanswered.
    if (fault == Fault::HangUp && reads > options.hangUpAfterReads) {
        m_hangUpNow = true;
        return;
    }
    if (fault == Fault::Silent)
        return;
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    // A fixed reply replaces the text of the fault mode too, but Slow still delays it and HangUp
    // still counts it.
    const std::string text = reply.empty() ? FaultReply(fault, m_model.Sample(seconds)) : reply;
    if (fault == Fault::Slow)
        m_delayed.emplace_back(Clock::now() + std::chrono::milliseconds(options.slowMs), text);
    else
        Queue(text);
    if (fault == Fault::HangUp && reads == options.hangUpAfterReads) {
        m_hangUpArmed = true;
        m_sawPending = false;
    }
}

void SimInstrument::Impl::Queue(const std::string& bytes)
{
    m_out += bytes;
    m_queued += bytes.size();
}

// Called with the mutex held. With line timing, a byte due at 10000 us but written at 10300 puts
// the next at 11146, so the delay does not add up; written at 12000, it puts the next at 13146.
void SimInstrument::Impl::WriteSome(Clock::time_point now)
{
    const std::size_t count = options.lineTiming ? 1 : m_out.size();
    const ssize_t n = ::write(pty.master, m_out.data(), count);
    if (n <= 0)
        return;  // EAGAIN: the client's queue is full; try again when the line drains
    m_out.erase(0, static_cast<std::size_t>(n));
    m_sent += static_cast<std::uint64_t>(n);
    m_lastWrite = now;
    // Keep the average byte rate despite late wake-ups; after a pause start afresh.
    m_nextByteAt = (now - m_nextByteAt < kByteTime) ? m_nextByteAt + kByteTime : now + kByteTime;
    changed.notify_all();
}

// Expects m_out to be empty. An empty queue alone could mean that the answer has not arrived yet,
// so it counts as read only if bytes were seen there earlier or the delivery time has passed.
bool SimInstrument::Impl::ReplyTaken(Clock::time_point now)
{
    int pending = 0;
    if (::ioctl(pty.slave, FIONREAD, &pending) == 0 && pending > 0) {
        m_sawPending = true;
        return false;
    }
    return m_sawPending || now - m_lastWrite >= kDeliveryTime;
}

void SimInstrument::Impl::DropLine()
{
    // Closing the master hangs up the slave for every client that has it open.
    CloseFd(pty.master);
    CloseFd(pty.slave);
    // Discarded bytes never count as sent; hungUp is what releases a waiting SendRaw.
    m_out.clear();
    m_delayed.clear();
    m_hangUpNow = m_hangUpArmed = false;
    hungUp = true;
    changed.notify_all();
}

} // namespace vesk::sim
