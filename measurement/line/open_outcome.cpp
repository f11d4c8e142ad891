#include "measurement/line/open_outcome.h"

#ifndef _WIN32
#include <cerrno>
#include <unistd.h>
#endif

namespace vesk {

OpenOutcome ClassifyOpenError(QSerialPort::SerialPortError error, const std::string& device)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return OpenOutcome::NotFound;
    case QSerialPort::PermissionError:
#ifdef _WIN32
        (void)device;
        return OpenOutcome::Busy; // Windows says "access denied" for a port in use
#else
        // Qt reports a refused open, a held lock file and a port held
        // exclusively (EBUSY) all as a permission error; the device's own
        // rights tell them apart.
        if (::access(device.c_str(), R_OK | W_OK) == 0)
            return OpenOutcome::Busy;
        return errno == ENOENT ? OpenOutcome::NotFound : OpenOutcome::NoPermission;
#endif
    default:
        return OpenOutcome::Other;
    }
}

} // namespace vesk
