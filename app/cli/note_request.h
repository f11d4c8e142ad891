#pragma once
// What `vesk --note` was asked to add.
#include <string>

namespace vesk {

struct NoteRequest {
    std::string log;
    std::string text; // as given; made one line when written
};

} // namespace vesk
