#include "common/app_identity.h"

namespace vesk {

// Only this file sees the build's version, so a new version rebuilds one file.
const char* const kAppVersion = VESK_VERSION;

} // namespace vesk
