/*
 * Resolves a device name to its canonical file path, except on Windows, where the name is returned
 * unchanged.
 */
#include "measurement/line/device_path.h"

#include <QFileInfo>

namespace vesk {

std::string CanonicalDevicePath(const std::string& device)
{
#ifdef _WIN32
    return device; // COMn names no file
#else
    // The result is empty when the file does not exist, as with a dangling link.
    const QString canonical = QFileInfo(QString::fromStdString(device)).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical.toStdString();
#endif
}

} // namespace vesk
