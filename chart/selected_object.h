#pragma once
// A drawing object selected into a surface for the length of a scope. On
// leaving the scope the object it replaced is selected back first and the
// object released after, so that the surface never holds a released object.
#include "chart/dc.h"

namespace vesk {

template <typename T>
class SelectedObject {
public:
    SelectedObject(CDC& dc, T& object) : m_dc(dc), m_object(object), m_pOld(dc.SelectObject(&object)) {}
    ~SelectedObject()
    {
        // An object that could not be selected replaced nothing (m_pOld is
        // null), and selecting null changes nothing.
        m_dc.SelectObject(m_pOld);
        m_object.DeleteObject();
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    CDC& m_dc;
    T& m_object;
    T* m_pOld;
};

} // namespace vesk
