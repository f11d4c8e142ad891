#pragma once
// Where pixel i of a line lies across its longer axis, for starting a line
// part-way along: a line drawn from far off the image starts at its first
// visible step rather than at step 0.
#include <optional>

namespace vesk {

// Pixel i of a line of `major` steps along its longer axis and `minor`
// across lies `q` steps across, q = floor((2*i*minor + major) / (2*major)):
// the nearest pixel, halves going away from the start. `r` is the
// remainder of that division, the error term that the line's loop carries
// on from step i.
struct LineStep {
    long long q;
    long long r;
};

// Exact for 0 <= i < major, 0 <= minor <= major and major < 2^32, which
// covers every line between int coordinates (major up to 2^32 - 1).
LineStep LineStepAt(long long i, long long minor, long long major);

// A line in the terms of its longer (major) axis: pixel i lies at m0 + sm*i
// along it and n0 + sn*q across, q as LineStep gives it. A line of zero
// length has major 0.
struct LineWalk {
    bool xMajor;  // x is the longer axis (also when both are as long)
    long long major;
    long long minor;
    long long m0; // the start, along the longer axis
    long long n0; // and across it
    int sm;       // +1 or -1 along
    int sn;       // +1 or -1 across
};

LineWalk WalkFrom(long long x0, long long y0, long long x1, long long y1);

// The steps first..last (inclusive) of 0..major-1 whose coordinate along the
// longer axis lies in 0..size-1; the end pixel (step major) is never drawn.
struct StepRange {
    long long first;
    long long last;
};

std::optional<StepRange> StepsWithin(const LineWalk& walk, long long size);

} // namespace vesk
