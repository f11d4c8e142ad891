#pragma once
#include <string>

namespace vesk {

// Tells the service manager how the run goes: "READY=1", "STATUS=...",
// "WATCHDOG=1", newline-separated as one message. The run tells it without
// knowing the manager; NotifySocket (notify_socket.h) carries it to systemd.
class IServiceNotifier {
public:
    virtual ~IServiceNotifier() = default;
    virtual void Notify(const std::string& message) = 0;
};

} // namespace vesk
