/*
 * Asks Qt whether a path leads to a regular file with content, and for its absolute form, where an
 * empty path stays empty.
 */
#include "measurement/output_file.h"

#include <QFileInfo>

namespace vesk {

bool HoldsData(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return !path.empty() && info.isFile() && info.size() > 0;
}

std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace vesk
