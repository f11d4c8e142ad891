#pragma once
#include <memory>
#include <string>

namespace vesk {

// Tells the service manager how the run goes: "READY=1", "STATUS=...",
// "WATCHDOG=1", newline-separated as one message.
class ServiceNotifier {
public:
    virtual ~ServiceNotifier() = default;
    virtual void Notify(const std::string& message) = 0;
};

// systemd's notify socket: one datagram per message to the AF_UNIX socket
// named by $NOTIFY_SOCKET (a path, or an abstract name written with a
// leading '@'). The protocol is a few lines, so the program needs no
// libsystemd to build or to run.
class NotifySocket final : public ServiceNotifier {
public:
    // The socket the environment names, or null when the program was not
    // started by a manager that listens (NOTIFY_SOCKET unset or unusable).
    static std::unique_ptr<NotifySocket> FromEnvironment();

    // address: as $NOTIFY_SOCKET gives it. Valid() tells whether it can be used.
    explicit NotifySocket(const std::string& address);
    ~NotifySocket() override;
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool Valid() const { return m_fd >= 0; }
    void Notify(const std::string& message) override;

private:
    int m_fd = -1;
    std::string m_address; // sockaddr_un's sun_path, '\0'-led when abstract
};

} // namespace vesk
