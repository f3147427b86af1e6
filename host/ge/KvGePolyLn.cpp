#include "host/ge/KvGePolyLn.h"

#include "host/math/CMatrix.h"

KvGePolyLn& KvGePolyLn::Trans(const CMatrix& i_Mat) {
    for (KvGePt& pt : m_Pts)
        pt.Trans(i_Mat);
    return *this;
}

KvGePolyLn& KvGePolyLn::TransInPlane(double a, double b, double c, double d, double e, double f) {
    // Term by term in the order of CMatrix::TransPt, the zero terms included: they decide the sign of a zero.
    for (KvGePt& pt : m_Pts) {
        const double x = pt.x;
        const double y = pt.y;
        const double z = pt.z;
        pt.x = 0.0 + a * x + b * y + 0.0 * z + c;
        pt.y = 0.0 + d * x + e * y + 0.0 * z + f;
        pt.z = 0.0 + 0.0 * x + 0.0 * y + z + 0.0;
    }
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
