#pragma once
#include "app/headless/service_notifier.h"

#include <memory>
#include <string>

namespace vesk {

// systemd's notify socket: one datagram per message to the AF_UNIX socket
// named by $NOTIFY_SOCKET (a path, or an abstract name written with a
// leading '@'). The protocol is a few lines, so the program needs no
// libsystemd to build or to run.
class NotifySocket final : public IServiceNotifier {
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
