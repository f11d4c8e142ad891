#pragma once
#include "measurement/record/run_account.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace vesk {

// The settings a run goes by, as its record gives them.
struct RunSettings {
    int interval = 0;        // s
    int measurementTime = 0; // s; kUntilStopped: none
    double voltage = 0.0;    // V
    int channel = 0;         // 0..3
};

// Everything the record of one run says: its settings and its account.
struct RunRecord {
    RunSettings settings;
    RunAccount account;
};

// The record as a JSON object, indented, ending with a newline.
QByteArray RecordJson(const RunRecord& record);

// "2026-12-15T13:05:01.123+01:00": local time with its offset from UTC,
// written out even where it is zero; without ".123" when withMs is false.
// Seconds since Start as the record writes them: to the ms.
QJsonValue SecondsJson(double s);

QString WithOffset(const QDateTime& at, bool withMs = true);

} // namespace vesk
