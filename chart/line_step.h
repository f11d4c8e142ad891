#pragma once
// Where pixel i of a line lies across its longer axis, for starting a line
// part-way along: a line drawn from far off the image starts at its first
// visible step rather than at step 0.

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

} // namespace vesk
