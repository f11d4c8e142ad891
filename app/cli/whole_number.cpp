/*
 * Reads numbers in two steps: a pattern refuses text of the wrong form, then a conversion refuses
 * values out of range. An empty result means refused, so a typed 0 stays distinct from an error.
 */
#include "app/cli/whole_number.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace vesk {

std::optional<long long> ReadWholeInteger(const QString& text)
{
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kInteger.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on digits: 9223372036854775808, one above the largest long long,
    // matches and is refused through ok.
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

std::optional<double> ReadWholeReal(const QString& text)
{
    // The pattern leaves out what from_chars would also take: "inf", "nan", hex.
    static const QRegularExpression kReal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!kReal.match(text).hasMatch())
        return std::nullopt;
    const std::string bytes = text.toStdString();
    // A match has at least one digit, so bytes[0] exists.
    const char* first = bytes.data() + (bytes[0] == '+' ? 1 : 0); // from_chars takes no plus
    double value = 0;
    const auto [end, ec] = std::from_chars(first, bytes.data() + bytes.size(), value);
    // "1e999" matches but is out of range, which ec reports; end must reach the last byte, or a
    // tail would be dropped unseen.
    if (ec != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<NumberKind> NumberOptionKind(const QString& option)
{
    static const QStringList kIntegers = {QStringLiteral("--interval"), QStringLiteral("--time"),
                                          QStringLiteral("--stale"), QStringLiteral("--demo-run")};
    static const QStringList kReals = {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--low"),
                                       QStringLiteral("--high")};
    // An option in neither list, such as --on-alarm, gives nullopt.
    if (kIntegers.contains(option))
        return NumberKind::Integer;
    if (kReals.contains(option))
        return NumberKind::Real;
    return std::nullopt;
}

} // namespace vesk
