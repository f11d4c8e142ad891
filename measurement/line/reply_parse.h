#pragma once
#include <string>

namespace vesk {

// Keeps only the characters a number list can hold ("0123456789.,;-+Ee")
// from the NUL-terminated reply, looking at no more than 250 bytes.
std::string FilterReply(const char* reply);

// Reads up to four comma-separated numbers into reading[0..3], stopping at
// the first text that does not fit; fields not reached keep their values.
// Returns the count of fields assigned. Locale-independent.
int ParseReply(const std::string& filtered, double reading[4]);

} // namespace vesk
