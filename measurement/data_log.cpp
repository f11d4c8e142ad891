#include "data_log.h"

#include "number_format.h"

#include <QFile>

namespace vesk {
namespace {
QString LocalPath(const std::string& path)
{
    return QString::fromStdString(path);
}
} // namespace

std::string FormatLogLine(double elapsedTime, double value)
{
    return FormatFixed(elapsedTime, 2) + "\ts\t" + FormatGeneral(value) + "\tOhm\r\n";
}

bool CreateLogFile(const std::string& path)
{
    if (path.empty())
        return false;
    QFile file(LocalPath(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void AppendLogLine(const std::string& path, double elapsedTime, double value)
{
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the line is lost; the sample still reaches the window
    const std::string line = FormatLogLine(elapsedTime, value);
    // A failed write (disk full) is not reported: the sample is still shown.
    (void)file.write(line.data(), static_cast<qint64>(line.size()));
}

} // namespace vesk
