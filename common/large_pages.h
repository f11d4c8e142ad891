#pragma once
// Large buffers that are about to be filled (a long log's samples, a
// picture) asked to be backed by 2 MB pages. Every first touch of a 4 KB
// page is a fault, and on a virtual machine a fault costs microseconds: a
// few hundred MB of samples took longer to fault in than to parse. Advice
// only: where the system has no such pages, nothing changes.
#include <cstddef>

namespace vesk {

// Advises the whole pages inside [data, data + bytes); small buffers are
// left alone (less than one large page gains nothing).
void AdviseLargePages(void* data, std::size_t bytes);

} // namespace vesk
