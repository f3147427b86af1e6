/*
 * Keeps one caret position in two coordinate systems and lets the device translate between them.
 * Setting either side stores it first and then derives the other, so a missing device or a failed
 * conversion leaves the derived side at its last value. The height is in pixels and enters only
 * the step from logical to screen.
 */
#include "src/layout/CCaretPos.h"

#include "host/idl/IKvGiDevice.h"

#include <algorithm>

CCaretPos::CCaretPos() = default;
CCaretPos::CCaretPos(const CCaretPos& other) = default;
CCaretPos& CCaretPos::operator=(const CCaretPos& other) = default;
CCaretPos::~CCaretPos() = default;

bool CCaretPos::SetLogCaretPos(double const& x, double const& y) {
    m_dLogX = x;
    m_dLogY = y;
    if (!m_ipDevice)
        return false;
    POINT pt{m_iScrX, m_iScrY};
    if (SUCCEEDED(m_ipDevice->LogPtToScrPt(x, y, &pt))) {
        m_iScrX = pt.x;
        // The screen point is the caret's top: a converted y of 200 with height 10 gives 190.
        m_iScrY = pt.y - m_iHeight;
    }
    return true;
}

bool CCaretPos::GetLogCaretPos(double& x, double& y) const {
    x = m_dLogX;
    y = m_dLogY;
    return true;
}

bool CCaretPos::SetScrCaretPos(POINT const& pt) {
    return SetScrCaretPos(pt.x, pt.y);
}

bool CCaretPos::SetScrCaretPos(int const& x, int const& y) {
    m_iScrX = x;
    m_iScrY = y;
    if (!m_ipDevice)
        return false;
    double lx = m_dLogX;
    double ly = m_dLogY;
    if (SUCCEEDED(m_ipDevice->ScrPtToLogPt(POINT{x, y}, &lx, &ly))) {
        m_dLogX = lx;
        m_dLogY = ly;
    }
    return true;
}

bool CCaretPos::SetCaretHeight(double const& height) {
    if (m_ipDevice) {
        LONG pixels = m_iHeight;
        if (SUCCEEDED(m_ipDevice->LogToScrLen(height, &pixels)))
            m_iHeight = pixels;
    }
    return false;
}

void CCaretPos::RestrictCaret(RECT const& rect) {
    m_iScrX = std::max<int>(m_iScrX, rect.left);
    m_iScrX = std::min<int>(m_iScrX, rect.right);
    // The top edge is applied last, so it wins when the rectangle is shorter than nothing, with
    // bottom above top.
    m_iScrY = std::min<int>(m_iScrY, rect.bottom);
    m_iScrY = std::max<int>(m_iScrY, rect.top);
}

void CCaretPos::SetDevice(IKvGiDevice* device) {
    if (device != m_ipDevice.p)
        m_ipDevice = device;
}
