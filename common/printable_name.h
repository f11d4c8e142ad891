#pragma once
// A name the user gave (a file's path), as messages print it: on standard
// error a message is one journal line, and in the status bar one line of
// text, whatever bytes the name holds.
#include <string>
#include <string_view>

namespace vesk {

// The name with its control characters escaped: a line break as "\n", a
// tab as "\t", a CR as "\r", any other control byte (C0, DEL, and the C1
// controls that UTF-8 writes in two bytes) and any byte that is not part of
// UTF-8 as "\xNN". Everything else, backslashes included, stays as it is, so
// that an ordinary name reads as the user wrote it.
std::string PrintableName(std::string_view name);

} // namespace vesk
