#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// What a run without a window is watched for, as typed: --low, --high and
// --stale are checked by the Limits dialog's rules once the interval is
// known; --on-alarm is split into words then.
struct WatchOptions {
    QString low;
    QString high;
    QString stale;
    std::optional<QString> onAlarm;
};

inline const QStringList kWatchOptionNames = {QStringLiteral("--low"), QStringLiteral("--high"),
                                              QStringLiteral("--stale"), QStringLiteral("--on-alarm")};

// Keeps the value when name is one of kWatchOptionNames; false otherwise.
bool TakeWatchOption(const QString& name, const QString& value, WatchOptions* options);

} // namespace vesk
