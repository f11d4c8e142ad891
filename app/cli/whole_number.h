#pragma once
// Numbers on the command line are read whole. The Setup dialog reads the
// number at the front of a field and ignores what follows, which a person
// sees as typed; in a script "--interval 1.5" would run every second
// unseen, so here anything but a number in full is refused.
#include <QString>

#include <optional>

namespace vesk {

// An optional sign and digits, nothing else (no spaces, no exponent).
std::optional<long long> ReadWholeInteger(const QString& text);

// A decimal number in the C form ("2.5", "-1e3", "+.5"), finite, and
// nothing else.
std::optional<double> ReadWholeReal(const QString& text);

enum class NumberKind { Integer, Real };

// The kind of number an option takes, if it takes one.
std::optional<NumberKind> NumberOptionKind(const QString& option);

} // namespace vesk
