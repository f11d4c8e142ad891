/*
 * Turns the watch options of the command line into a WatchSetup, stopping at the first value
 * refused. The limits are checked before the alarm command, so setup may already hold limits when
 * the command is refused; use it only when no message comes back.
 */
#include "app/headless/watch_check.h"

#include "app/alarm/command_words.h"
#include "measurement/limits/limit_fields.h"

namespace vesk {

std::optional<std::string> ReadWatchOptions(const WatchOptions& options, int interval, WatchSetup* setup)
{
    const LimitTexts texts{options.low.toStdString(), options.high.toStdString(), options.stale.toStdString()};
    if (const auto refused = CheckLimitTexts(texts, interval, &setup->limits)) {
        switch (refused->field) {
        case LimitField::Low: return "--low " + texts.low + ": " + refused->message;
        case LimitField::High: return "--high " + texts.high + ": " + refused->message;
        case LimitField::Stale: return "--stale " + texts.stale + ": " + refused->message;
        }
    }
    // An option given with an empty text is still split, whereas the Limits dialog takes an empty
    // command as none.
    if (options.onAlarm) {
        QString error;
        setup->command = SplitCommandWords(*options.onAlarm, &error);
        if (!setup->command)
            return "--on-alarm: " + error.toStdString();
    }
    return std::nullopt;
}

} // namespace vesk
