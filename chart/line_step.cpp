#include "line_step.h"

// Coordinates are ints, so the products need more than 64 bits.
__extension__ typedef __int128 Wide;

LineStep LineStepAt(long long i, long long minor, long long major)
{
    const Wide num = Wide(2) * i * minor + major;
    return LineStep{static_cast<long long>(num / (2 * major)), static_cast<long long>(num % (2 * major))};
}
