#include "app/whole_run/record_overlay.h"

#include "measurement/log/output_file.h"
#include "measurement/log/small_file_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vesk {
namespace {

// A thousand events and more: as the record keeps them.
constexpr std::size_t kMaxRecordBytes = 4 << 20;

std::optional<double> Limit(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

} // namespace

RunOverlay ReadRecordOverlay(const std::string& logPath, double lastTime)
{
    RunOverlay overlay;
    // A FIFO or a device in the record's place is refused, never waited on.
    SmallFile file;
    std::string reason;
    if (!ReadSmallFile(RecordPathFor(logPath), kMaxRecordBytes, &file, &reason) || !file.whole)
        return overlay;
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(file.bytes)).object();
    const QJsonObject limits = record.value(QLatin1String("limits")).toObject();
    overlay.low = Limit(limits.value(QLatin1String("low_Ohm")));
    overlay.high = Limit(limits.value(QLatin1String("high_Ohm")));
    for (const QJsonValue& entry : record.value(QLatin1String("alarms")).toArray()) {
        const QJsonObject alarm = entry.toObject();
        const QJsonValue to = alarm.value(QLatin1String("to_s"));
        overlay.spans.push_back({alarm.value(QLatin1String("from_s")).toDouble(),
                                 to.isDouble() ? to.toDouble() : lastTime,
                                 alarm.value(QLatin1String("kind")).toString() == QLatin1String("silent")});
    }
    return overlay;
}

} // namespace vesk
