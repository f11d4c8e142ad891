/*
 * Sets the run's limits, then ties its watch to a relay that reports through two callbacks and the
 * command.
 */
#include "app/headless/headless_alarms.h"

namespace vesk {

std::unique_ptr<AlarmRelay> WatchWithoutWindow(HeadlessRun& run, const WatchSetup& setup, const ErrorStream& err)
{
    run.Watch().SetLimits(setup.limits);
    const MeasurementRun& measurement = run.Run();
    // The account is read afresh at each call through a reference, so the run must outlive the
    // relay.
    auto context = [&measurement] {
        const RunAccount account = measurement.Account();
        return AlarmContext{account.started, account.lines.path, account.port.Described()};
    };
    // err is captured by copy.
    auto say = [err](bool warning, const std::string& text) {
        err.Say(warning ? Priority::Warning : Priority::Notice, text);
    };
    auto relay = std::make_unique<AlarmRelay>(run.Watch(), context, say);
    relay->SetCommand(setup.command);
    return relay;
}

} // namespace vesk
