#pragma once
// The instrument's state and the thread that serves the line; private to the library.
#include "tools/sim_instrument.h"
#include "tools/sim_pty.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace vesk::sim {

using Clock = std::chrono::steady_clock;

struct SimInstrument::Impl {
    explicit Impl(SimOptions opts);

    bool Start();
    void Stop();
    void SendRaw(const std::string& bytes);
    void HangUpNow();

    // Everything below the mutex is shared with the worker thread.
    const SimOptions options;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // new input, bytes sent, line dropped
    PtyPair pty;
    std::string transcript;
    int reads = 0;
    Fault fault;
    std::string reply;  // fixed answer; empty: the model answers

private:
    void Run();
    void Receive(const std::string& bytes);
    void Answer();
    void Queue(const std::string& bytes);
    void WriteSome(Clock::time_point now);
    bool ReplyTaken(Clock::time_point now);
    void DropLine();
    void Wake();

    std::thread m_worker;
    int m_wake[2] = {-1, -1};  // self-pipe that interrupts the worker's poll
    bool m_running = false;
    bool m_stopping = false;
    bool m_hangUpNow = false;
    bool m_hangUpArmed = false;  // drop the line once the last answer has been read
    bool m_sawPending = false;   // the last answer has been seen in the client's queue
    std::string m_line;          // command text since the last carriage return
    std::string m_out;           // bytes waiting for the line
    std::uint64_t m_queued = 0;  // bytes ever queued / ever written [bytes]
    std::uint64_t m_sent = 0;
    std::deque<std::pair<Clock::time_point, std::string>> m_delayed;  // slow answers
    Clock::time_point m_started;
    Clock::time_point m_lastWrite;
    Clock::time_point m_nextByteAt;
    ResistorModel m_model;

public:
    bool hungUp = false;
};

} // namespace vesk::sim
