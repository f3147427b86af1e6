#include "host/math/CBox.h"

#include "host/math/CMatrix.h"

#include <algorithm>

CBox::CBox(const XYZ& i_Pt1, const XYZ& i_Pt2) {
    SetEmpty();
    AddPt(i_Pt1);
    AddPt(i_Pt2);
}

void CBox::SetEmpty() {
    const double inf = CMT::GetInfinite();
    m_Min = XYZ(inf, inf, inf);
    m_Max = XYZ(-inf, -inf, -inf);
}

bool CBox::IsEmpty() const {
    return !(m_Min.x <= m_Max.x && m_Min.y <= m_Max.y && m_Min.z <= m_Max.z);
}

void CBox::AddPt(const XYZ& i_Pt) {
    m_Min = XYZ(std::min(m_Min.x, i_Pt.x), std::min(m_Min.y, i_Pt.y), std::min(m_Min.z, i_Pt.z));
    m_Max = XYZ(std::max(m_Max.x, i_Pt.x), std::max(m_Max.y, i_Pt.y), std::max(m_Max.z, i_Pt.z));
}

void CBox::AddBox(const CBox& i_Box) {
    if (i_Box.IsEmpty())
        return;
    AddPt(i_Box.m_Min);
    AddPt(i_Box.m_Max);
}

bool CBox::IfPtIn(const XYZ& i_Pt, double i_dTol) const {
    if (IsEmpty())
        return false;
    return i_Pt.x >= m_Min.x - i_dTol && i_Pt.x <= m_Max.x + i_dTol && i_Pt.y >= m_Min.y - i_dTol &&
           i_Pt.y <= m_Max.y + i_dTol && i_Pt.z >= m_Min.z - i_dTol && i_Pt.z <= m_Max.z + i_dTol;
}

CBox& CBox::Trans(const CMatrix& i_Mat) {
    if (IsEmpty())
        return *this;
    const XYZ lo = m_Min;
    const XYZ hi = m_Max;
    SetEmpty();
    for (int corner = 0; corner < 8; ++corner) {
        const XYZ pt((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        AddPt(i_Mat.TransPt(pt));
    }
    return *this;
}

XYZ CBox::GetCentre() const {
    return IsEmpty() ? XYZ() : m_Min.GetMidPt(m_Max);
}
