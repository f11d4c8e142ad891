#pragma once
#include "measurement/run/setup_settings.h"
#include "measurement/run/start_failure.h"

#include <optional>
#include <string>

namespace vesk {

// What a run needs from the window, each as narrow as it can be, so that the
// run is driven and checked without one.

class ISettingsPrompt {
public:
    virtual ~ISettingsPrompt() = default;
    // Shows the Setup dialog with the given port index pre-set and only
    // defaults elsewhere; empty when the user cancels.
    virtual std::optional<SetupSettings> PromptSettings(int presetPortIndex) = 0;
};

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // A Start that failed after OK: modal, OK button, warning icon, caption
    // "Vesk", with the texts that run_notices chooses for the failure.
    virtual void ShowStartFailure(const StartFailure& failure) = 0;
};

class IRepaintRequest {
public:
    virtual ~IRepaintRequest() = default;
    virtual void RequestRepaint() = 0;
};

} // namespace vesk
