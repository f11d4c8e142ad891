#pragma once
// The far end of the simulated line: a client that talks to the slave side
// with plain POSIX calls, as a serial-port program would.
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

class PtyClient {
public:
    explicit PtyClient(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~PtyClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // One write per byte, as the program sends its commands.
    bool send(const std::string& text)
    {
        for (char c : text)
            if (::write(m_fd, &c, 1) != 1)
                return false;
        return true;
    }

    // Reads until `count` bytes, a carriage return (count 0), the line drops or timeoutMs pass.
    std::string read(int timeoutMs, std::size_t count = 0)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string got;
        while (count ? got.size() < count : (got.empty() || got.back() != '\r')) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char c = 0;
            if (::read(m_fd, &c, 1) != 1) {
                hungUp = true;
                break;
            }
            got += c;
        }
        return got;
    }

    bool hungUp = false;  // a read ended with end-of-file or an error

private:
    int m_fd;
};
