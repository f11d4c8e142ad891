#pragma once
#include <string>

namespace vesk {

// The device's one true name: symbolic links (/dev/serial/by-id/...) and
// "." or ".." resolved, so that the port's lock covers every name of the
// device. A name that does not resolve is returned as it is, for the open to
// report. Resolved afresh at every open: a re-plugged adapter may come back
// under another node.
std::string CanonicalDevicePath(const std::string& device);

} // namespace vesk
