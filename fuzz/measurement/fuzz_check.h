#pragma once
#include <cstdio>
#include <cstdlib>

namespace vesk::fuzz {

// A broken invariant: name it, then abort, so that libFuzzer keeps the input
// and prints the stack.
inline void Check(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
    std::abort();
}

} // namespace vesk::fuzz
