#pragma once
// A run record read back: why its bytes are not a JSON object, and its
// values, each checked by the rule of the option or Setup dialog field it
// came from. The first value that breaks its rule is named with it:
// "settings.interval_s 1000000000: Please enter an integer between 1 and 1000."
#include "measurement/dialog_rules/field_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Why bytes that QJsonDocument refused are no JSON object: "the file is
// empty", "the file ends at byte 612 inside an object" (cut short), or
// where it went wrong ("byte 6: illegal number").
std::string JsonTroubleText(const QByteArray& bytes, const QJsonParseError& error);

// The earliest start a record may have: no run of this program is older.
inline constexpr int kFirstRecordYear = 2000;

class RecordFields {
public:
    explicit RecordFields(const QJsonObject& record) : m_record(record) {}

    // The value at a dotted path ("settings.interval_s"); undefined where
    // any part of it is missing.
    QJsonValue At(std::string_view path) const;

    // Each gives the value, or after noting the first trouble a harmless
    // one: a whole number in range; a number in range; a count (a whole
    // number from 0 up, 0 where the record has none); true or false
    // (false where the record has none); an instant in ISO 8601 with its
    // offset, not before kFirstRecordYear.
    int Whole(std::string_view path, IntRange range);
    double Number(std::string_view path, NumberRange range);
    std::uint64_t Count(std::string_view path);
    bool Flag(std::string_view path);
    QDateTime Instant(std::string_view path);

    // Notes a trouble of the value at path, unless one was noted before:
    // "PATH VALUE: what", or "PATH is missing" where there is none.
    void Refuse(std::string_view path, const std::string& what);

    bool Ok() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }

private:
    QJsonObject m_record;
    std::string m_why;
};

} // namespace vesk
