#include "measurement/log/output_file.h"


#include <QFileInfo>

namespace vesk {

bool HoldsData(const std::string& path)
{
    if (path.empty())
        return false;
    const QFileInfo info(QString::fromStdString(path));
    // A run's record goes with its log: Start replaces it only where it may
    // replace the log.
    return (info.isFile() && info.size() > 0) || QFileInfo(QString::fromStdString(RecordPathFor(path))).isFile();
}

std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace vesk
