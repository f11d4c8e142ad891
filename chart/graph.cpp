// The chart record: construction, defaults, titles, value to pixel, series
// and their value getters.
#include "chart/graph.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vesk {

namespace {

// Elements are read with memcpy: interleaved and strided arrays need not be
// aligned for their element type.
template <typename T>
T ReadElement(const void* pData, int index)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(pData) + static_cast<std::ptrdiff_t>(index) * sizeof(T),
                sizeof(T));
    return v;
}

} // namespace

double GetF32(const void* pData, int index) { return ReadElement<float>(pData, index); }
double GetF64(const void* pData, int index) { return ReadElement<double>(pData, index); }
double GetI8(const void* pData, int index) { return ReadElement<std::int8_t>(pData, index); }
double GetU8(const void* pData, int index) { return ReadElement<std::uint8_t>(pData, index); }
double GetI16(const void* pData, int index) { return ReadElement<std::int16_t>(pData, index); }
double GetU16(const void* pData, int index) { return ReadElement<std::uint16_t>(pData, index); }
double GetI32(const void* pData, int index) { return ReadElement<std::int32_t>(pData, index); }

double GetU32(const void* pData, int index)
{
    // The 32 bits read as an int32 are the unsigned value less 2^32 when the
    // top bit is set; adding 2^32 (exact in a double) gives it back, so every
    // value a GV_U32 array can hold, 0 to 4294967295, comes out exact.
    const double v = ReadElement<std::int32_t>(pData, index);
    return v < 0 ? v + 4294967296.0 : v;
}

double GetIndex(const void*, int index) { return index; }

double IdentityTransform(double value) { return value; }

namespace {

constexpr ValueGetter kGetters[GV_COUNT] = {
    GetF32,  // GV_F32
    GetF64,  // GV_F64
    GetF64,  // GV_F64_ALT
    GetI8,   // GV_I8
    GetU8,   // GV_U8
    GetI16,  // GV_I16
    GetU16,  // GV_U16
    GetI32,  // GV_I32
    GetU32,  // GV_U32
    GetI32,  // GV_I32_ALT
    GetU32,  // GV_U32_ALT
    GetIndex, // GV_INDEX
    GetIndex, // GV_INDEX_ALT
};

// i * stride modulo 2^32, in two's complement: the exact product whenever it
// fits in an int, negative strides included, and a defined value where it
// does not, where an int multiplication would be undefined. The getters take
// an int index, so a product beyond the int range names no element the
// caller could have meant; the caller's arrays must hold every element read.
int ElementIndex(int i, int stride)
{
    return static_cast<int>(static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(stride));
}

} // namespace

int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(v);
}

CGraph::CGraph(CDC* pDC, const RECT& rcArea) : m_pDC(pDC), m_rcArea(rcArea)
{
    for (int i = 0; i < GV_COUNT; ++i)
        m_pfnGetValue[i] = kGetters[i];
    Reset();
}

void CGraph::Reset()
{
    m_dYMin = m_dXMin = 0.0;
    m_dYMax = m_dXMax = 1.0;
    m_bDrawn = 0;
    m_nXGapDiv = m_nYGapDiv = 40;
    m_nSeries = 0;
    m_strXTitle.clear();
    m_strYTitle.clear();
    m_dScale = 1.0;
    m_crFore = 0;
    m_crBrush = m_crBack = 0xFFFFFF;
}

void CGraph::SetTitles(const std::string& strXTitle, const std::string& strYTitle)
{
    m_strXTitle = strXTitle;
    m_strYTitle = strYTitle;
}

double CGraph::PointX(const GraphSeries& s, int i)
{
    return s.pfnTransformX(s.pfnGetX(s.pXData, ElementIndex(i, s.nXStride)));
}

double CGraph::PointY(const GraphSeries& s, int i)
{
    return s.pfnTransformY(s.pfnGetY(s.pYData, ElementIndex(i, s.nYStride)));
}

void SetFixedRanges(CGraph& graph, double xMin, double xMax, double yMin, double yMax)
{
    graph.m_dXMin = xMin;
    graph.m_dXMax = xMax;
    graph.m_dYMin = yMin;
    graph.m_dYMax = yMax;
    graph.m_bFixedRange = 1;
}

void CGraph::AddSeries(int nPoints, const void* pXData, const void* pYData, int nStyle, int nXType,
                       int nYType, int nXStride, int nYStride, ValueTransform pfnTransformX,
                       ValueTransform pfnTransformY)
{
    if (m_nSeries < 0 || m_nSeries >= kMaxSeries)
        return;
    m_bDrawn = 0;
    m_bFixedRange = 0;
    GraphSeries& s = m_series[m_nSeries];
    s.nPoints = nPoints;
    s.pXData = pXData;
    s.pYData = pYData;
    s.nStyle = nStyle;
    // Codes taken as unsigned: negative ones fall back to bytes as well.
    s.pfnGetX = static_cast<unsigned>(nXType) < GV_COUNT ? m_pfnGetValue[nXType] : GetU8;
    s.pfnGetY = static_cast<unsigned>(nYType) < GV_COUNT ? m_pfnGetValue[nYType] : GetU8;
    s.nXStride = nXStride;
    s.nYStride = nYStride;
    s.pfnTransformX = pfnTransformX != nullptr ? pfnTransformX : IdentityTransform;
    s.pfnTransformY = pfnTransformY != nullptr ? pfnTransformY : IdentityTransform;
    ++m_nSeries;
}

} // namespace vesk
