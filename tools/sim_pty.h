#pragma once
#include <string>

namespace vesk::sim {

// Both ends of a pseudo-terminal. The instrument keeps the slave open for its
// whole life so that the master never reads a hang-up between clients and
// bytes written before a client opens stay queued for it.
struct PtyPair {
    int master = -1;  // non-blocking, close-on-exec
    int slave = -1;   // raw mode, close-on-exec
    std::string path;
};

bool OpenPty(PtyPair& pty);
void CloseFd(int& fd);

} // namespace vesk::sim
