#include "measurement/output_file.h"

#include <QFileInfo>

namespace vesk {

bool HoldsData(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return !path.empty() && info.isFile() && info.size() > 0;
}

} // namespace vesk
