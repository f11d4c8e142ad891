/*
 * Reads values out of a parsed run record by dotted path, and explains why bytes could not be read
 * as one. The typed readers look a value up with At, check its type and range, and hand a failure
 * to Refuse, which keeps only the first in m_why. After a failure they still return a value, so a
 * caller can read its fields in a row, but must ask Ok before relying on them. For bytes that did
 * not parse, a small scan of the nesting tells a text cut short from a malformed one.
 */
#include "measurement/record/record_fields.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>
#include <vector>

namespace vesk {
namespace {

struct Nesting {
    std::vector<char> open; // '{', '[' and '"' still open at the end, innermost last
    std::size_t lastToken = 0; // where the text's last token (word, number or string) starts
};

// Where bytes of JSON stand at their end: what is open, and where the last
// token began. Enough to tell a text cut short from one that is wrong.
Nesting NestingAtEnd(const QByteArray& bytes)
{
    Nesting n;
    bool escaped = false;
    // For {"a": tru the scan ends with '{' open and lastToken 6, where tru starts: the colon and
    // the space move lastToken past themselves, the letters leave it alone.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Brackets and commas inside a string are plain text. A quote after a backslash does not
        // end the string, but one after two backslashes does, as the second is itself the escaped
        // character.
        if (!n.open.empty() && n.open.back() == '"') {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                n.open.pop_back();
            continue;
        }
        if (c == '"') {
            n.open.push_back(c);
            n.lastToken = static_cast<std::size_t>(i);
            continue;
        }
        if (c == '{' || c == '[')
            n.open.push_back(c);
        else if ((c == '}' || c == ']') && !n.open.empty())
            n.open.pop_back();
        else if (c != ',' && c != ':' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            continue; // inside a word or a number
        n.lastToken = static_cast<std::size_t>(i) + 1;
    }
    return n;
}

const char* Inside(char open)
{
    return open == '{' ? "an object" : open == '[' ? "an array" : "a string";
}

// A value as the record has it, in JSON: 1000000000, "5", null.
std::string ValueText(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at the top, so 5 goes in as [5] and the two
    // brackets are cut off again.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

} // namespace

std::string JsonTroubleText(const QByteArray& bytes, const QJsonParseError& error)
{
    if (bytes.trimmed().isEmpty())
        return bytes.isEmpty() ? "the file is empty" : "the file holds only white space";
    if (error.error == QJsonParseError::NoError)
        return "it is not a JSON object";
    // In {"a": x, "b": 1 a brace is open at the end too, but the parser stops near the x, before
    // lastToken 14, so the text is reported as wrong there and not as cut short.
    const Nesting n = NestingAtEnd(bytes);
    // The parser stopped in the last token of a text left open: cut short.
    if (!n.open.empty() && static_cast<std::size_t>(error.offset) >= n.lastToken)
        return "the file ends at byte " + std::to_string(bytes.size()) + " inside " + Inside(n.open.back());
    return "byte " + std::to_string(error.offset) + ": " + error.errorString().toStdString();
}

QJsonValue RecordFields::At(std::string_view path) const
{
    QJsonValue value = m_record;
    // "settings.interval_s" is 19 long: the dot at 8 gives the key "settings" and from 9; then no
    // dot is found, min turns npos into 19, and from becomes 20, which ends the loop. A step into
    // something that is not an object looks in an empty one, so the result is undefined.
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t dot = std::min(path.find('.', from), path.size());
        const std::string_view key = path.substr(from, dot - from);
        value = value.toObject().value(QLatin1String(key.data(), static_cast<qsizetype>(key.size())));
        from = dot + 1;
    }
    return value;
}

void RecordFields::Refuse(std::string_view path, const std::string& what)
{
    if (!m_why.empty())
        return;
    const QJsonValue value = At(path);
    m_why = std::string(path) + (value.isUndefined() ? " is missing" : " " + ValueText(value) + ": " + what);
}

int RecordFields::Whole(std::string_view path, IntRange range)
{
    const QJsonValue value = At(path);
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!value.isDouble() || number != std::floor(number)) {
        Refuse(path, "expected a whole number");
        return range.min;
    }
    // Far beyond 64 bits is out of every range as well.
    const auto whole = std::abs(number) < 9e18 ? static_cast<std::int64_t>(number)
                                                : std::numeric_limits<std::int64_t>::max();
    // The number was brought within 64 bits first because converting a double beyond them is
    // undefined; -1e20 too arrives here as the largest int64.
    if (auto refused = CheckIntValue(whole, range)) {
        Refuse(path, *refused);
        return range.min;
    }
    return static_cast<int>(whole);
}

double RecordFields::Number(std::string_view path, NumberRange range)
{
    const QJsonValue value = At(path);
    if (!value.isDouble()) {
        Refuse(path, "expected a number");
        return range.min;
    }
    if (auto refused = CheckNumberValue(value.toDouble(), range)) {
        Refuse(path, *refused);
        return range.min;
    }
    return value.toDouble();
}

std::uint64_t RecordFields::Count(std::string_view path)
{
    const QJsonValue value = At(path);
    if (value.isUndefined() || value.isNull())
        return 0;
    const double number = value.toDouble(-1.0);
    // 2^53: past it a double no longer holds every whole number.
    if (!value.isDouble() || number < 0 || number != std::floor(number) || number > 9007199254740992.0) {
        Refuse(path, "expected a count, a whole number from 0 up");
        return 0;
    }
    return static_cast<std::uint64_t>(number);
}

bool RecordFields::Flag(std::string_view path)
{
    const QJsonValue value = At(path);
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isBool())
        Refuse(path, "expected true or false");
    return value.toBool();
}

QDateTime RecordFields::Instant(std::string_view path)
{
    const QJsonValue value = At(path);
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!value.isString() || !at.isValid()) {
        Refuse(path, "expected an instant such as \"2026-12-15T13:05:01.123+01:00\"");
        return {};
    }
    // The year is taken in UTC, so "2000-01-01T00:30:00+01:00" is refused: in UTC it is still
    // 1999.
    if (at.toUTC().date().year() < kFirstRecordYear) {
        Refuse(path, "before " + std::to_string(kFirstRecordYear));
        return {};
    }
    return at;
}

} // namespace vesk
