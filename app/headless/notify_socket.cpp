#include "app/headless/notify_socket.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk {

std::unique_ptr<NotifySocket> NotifySocket::FromEnvironment()
{
    const char* address = std::getenv("NOTIFY_SOCKET");
    if (address == nullptr || *address == '\0')
        return nullptr;
    auto socket = std::make_unique<NotifySocket>(address);
    return socket->Valid() ? std::move(socket) : nullptr;
}

NotifySocket::NotifySocket(const std::string& address) : m_address(address)
{
    // Only file-system and abstract names: other address kinds (vsock:) are
    // for managers of virtual machines, never ours.
    if (m_address.empty() || (m_address[0] != '/' && m_address[0] != '@') ||
        m_address.size() >= sizeof(sockaddr_un::sun_path))
        return;
    if (m_address[0] == '@')
        m_address[0] = '\0';
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0)
        (void)::close(m_fd);
}

void NotifySocket::Notify(const std::string& message)
{
    if (m_fd < 0)
        return;
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path, m_address.data(), m_address.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + m_address.size());
    // Never wait on the manager: a message it cannot take now is lost, and a
    // lost WATCHDOG=1 is made good by the next tick's. MSG_NOSIGNAL: a gone
    // manager must not kill the run.
    (void)::sendto(m_fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                   reinterpret_cast<const sockaddr*>(&to), length);
}

} // namespace vesk
