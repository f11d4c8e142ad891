#pragma once
// A font request as the charts make one: a face name and a cell height.
#include "chart/gdi.h"

#include <cstring>

namespace vesk::test {

inline LOGFONT FontRequest(const char* face, int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

} // namespace vesk::test
