#include "tools/sim_pty.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vesk::sim {

namespace {
bool SetFlags(int fd, bool nonBlocking)
{
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (!nonBlocking || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0);
}

bool MakeRaw(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);  // no echo, no line editing, no CR/LF translation
    // The speed means nothing on a pseudo-terminal; set the line's for clients that read it back.
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}
} // namespace

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);  // nothing useful to do if close fails
    fd = -1;
}

bool OpenPty(PtyPair& pty)
{
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    std::array<char, 128> name{};
    bool ok = pty.master >= 0 && SetFlags(pty.master, true) && ::grantpt(pty.master) == 0
              && ::unlockpt(pty.master) == 0 && ::ptsname_r(pty.master, name.data(), name.size()) == 0;
    if (ok) {
        pty.path = name.data();
        pty.slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ok = pty.slave >= 0 && SetFlags(pty.slave, false) && MakeRaw(pty.slave);
    }
    if (!ok) {
        CloseFd(pty.slave);
        CloseFd(pty.master);
        pty.path.clear();
    }
    return ok;
}

} // namespace vesk::sim
