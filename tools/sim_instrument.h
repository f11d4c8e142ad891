#pragma once
#include "tools/sim_reply.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk::sim {

struct SimOptions {
    Fault fault = Fault::None;
    int slowMs = 1500;            // Slow: delay before answering [ms]
    int hangUpAfterReads = 3;     // HangUp: drop the line after answering this many :READ?
    bool lineTiming = false;      // pace output like a 9600-baud 8N2 line (~1.15 ms per byte)
    unsigned seed = 1;            // noise seed, for reproducible demos
    // Called on the instrument's thread with every chunk of bytes received, in order.
    std::function<void(std::string_view)> onReceived;
};

// An instrument on the master side of a pseudo-terminal; clients open
// DevicePath() like a serial port.
class SimInstrument {
public:
    explicit SimInstrument(SimOptions options = {});
    ~SimInstrument();
    SimInstrument(const SimInstrument&) = delete;
    SimInstrument& operator=(const SimInstrument&) = delete;

    bool Start();  // false when no pseudo-terminal could be set up
    void Stop();

    std::string DevicePath() const;  // e.g. /dev/pts/7
    std::string Transcript() const;  // every byte received so far, in order
    // True once at least `bytes` bytes have been received, false after timeoutMs.
    bool WaitForTranscript(std::size_t bytes, int timeoutMs) const;
    int ReadCount() const;           // :READ? queries seen
    bool IsHungUp() const;           // the line has been dropped

    void SetFault(Fault f);
    // Answer every :READ? with exactly these bytes; empty goes back to the model.
    void SetReply(std::string bytes);
    // Put bytes on the line unprompted; returns once they are in the line's
    // input queue (paced when line timing is on).
    void SendRaw(const std::string& bytes);
    // Drop the line now: the client's reads end with end-of-file or an error.
    // Bytes not yet read by the client are lost, as on a real hang-up.
    void HangUp();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vesk::sim
