/*
 * Stores one option's value as typed, with no check of its text.
 */
#include "app/cli/watch_options.h"

namespace vesk {

bool TakeWatchOption(const QString& name, const QString& value, WatchOptions* options)
{
    // A repeated option replaces the earlier value; an unknown name leaves options unchanged.
    if (name == QLatin1String("--low"))
        options->low = value;
    else if (name == QLatin1String("--high"))
        options->high = value;
    else if (name == QLatin1String("--stale"))
        options->stale = value;
    else if (name == QLatin1String("--on-alarm"))
        options->onAlarm = value;
    else
        return false;
    return true;
}

} // namespace vesk
