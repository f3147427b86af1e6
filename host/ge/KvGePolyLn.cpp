#include "host/ge/KvGePolyLn.h"

#include "host/math/CMatrix.h"

KvGePolyLn& KvGePolyLn::Trans(const CMatrix& i_Mat) {
    for (KvGePt& pt : m_Pts)
        pt.Trans(i_Mat);
    return *this;
}

CBox KvGePolyLn::GetBox() const {
    CBox box;
    for (const KvGePt& pt : m_Pts)
        box.AddPt(pt);
    return box;
}

double KvGePolyLn::GetLength() const {
    double len = 0.0;
    for (size_t i = 1; i < m_Pts.size(); ++i)
        len += m_Pts[i - 1].GetDistToPt(m_Pts[i]);
    if (m_bClosed && m_Pts.size() > 1)
        len += m_Pts.back().GetDistToPt(m_Pts.front());
    return len;
}
