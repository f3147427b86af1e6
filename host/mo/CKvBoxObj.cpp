/*
 * Implements a COM box over one CBox member: callers set or read its corners as coordinates,
 * points or a whole CBox, grow it by union and test rectangles against it. Rectangles given as
 * four numbers pass through RectBox, which places them at z = 0 and yields an empty box for
 * inverted corners. Null out pointers checked here give E_POINTER, null inputs E_INVALIDARG.
 */
#include "host/mo/CKvBoxObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

namespace {

// The rectangle at z = 0 as a box, kept empty when its minimum lies above its maximum.
CBox RectBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) {
    CBox box;
    box.SetMinPos(XYZ(i_dMinX, i_dMinY, 0.0));
    box.SetMaxPos(XYZ(i_dMaxX, i_dMaxY, 0.0));
    return box;
}

} // namespace

HRESULT KvCreateBox(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvBoxObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvBoxObj::SetMaxPosCoord(double i_dX, double i_dY, double i_dZ) {
    m_Box.SetMaxPos(XYZ(i_dX, i_dY, i_dZ));
    return S_OK;
}

HRESULT CKvBoxObj::SetMinPosCoord(double i_dX, double i_dY, double i_dZ) {
    m_Box.SetMinPos(XYZ(i_dX, i_dY, i_dZ));
    return S_OK;
}

HRESULT CKvBoxObj::GetMaxPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) {
    const XYZ& pt = m_Box.GetMaxPos();
    return KvPutOptional3(pt.x, pt.y, pt.z, o_pdX, o_pdY, o_pdZ);
}

HRESULT CKvBoxObj::GetMinPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) {
    const XYZ& pt = m_Box.GetMinPos();
    return KvPutOptional3(pt.x, pt.y, pt.z, o_pdX, o_pdY, o_pdZ);
}

HRESULT CKvBoxObj::GetMaxPos(IXYZ** o_ppPt) {
    return KvNewPt(m_Box.GetMaxPos(), o_ppPt);
}

HRESULT CKvBoxObj::GetMinPos(IXYZ** o_ppPt) {
    return KvNewPt(m_Box.GetMinPos(), o_ppPt);
}

HRESULT CKvBoxObj::GetCBox(CBox* o_pBox) {
    if (o_pBox == nullptr)
        return E_POINTER;
    *o_pBox = m_Box;
    return S_OK;
}

HRESULT CKvBoxObj::SetCBox(const CBox* i_pBox) {
    if (i_pBox == nullptr)
        return E_INVALIDARG;
    m_Box = *i_pBox;
    return S_OK;
}

HRESULT CKvBoxObj::UnionByBoxCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) {
    m_Box.AddBox(RectBox(i_dMinX, i_dMinY, i_dMaxX, i_dMaxY));
    return S_OK;
}

HRESULT CKvBoxObj::UnionByBox(IBox* i_ipBox) {
    if (i_ipBox == nullptr)
        return E_INVALIDARG;
    // The other box is read into a local copy through its interface, so uniting the box with
    // itself works and a failed read leaves m_Box as it was.
    CBox other;
    const HRESULT hr = i_ipBox->GetCBox(&other);
    if (SUCCEEDED(hr))
        m_Box.AddBox(other);
    return hr;
}

HRESULT CKvBoxObj::IsOutBoxByCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY,
                                   BOOL* o_pbOut) {
    if (o_pbOut == nullptr)
        return E_POINTER;
    const CBox rect = RectBox(i_dMinX, i_dMinY, i_dMaxX, i_dMaxY);
    // An empty box or rectangle overlaps nothing and counts as outside; this also keeps inverted
    // limits out of the comparisons below.
    if (rect.IsEmpty() || m_Box.IsEmpty()) {
        *o_pbOut = TRUE;
        return S_OK;
    }
    const double tol = CMT::GetTol().GetDist();
    const XYZ& lo = m_Box.GetMinPos();
    const XYZ& hi = m_Box.GetMaxPos();
    // Height is ignored. The box is widened by the tolerance, so touching is not outside: for a
    // box spanning x 0 to 10, a rectangle starting at x = 10 fails 10 > 10 + tol.
    const bool out =
        i_dMaxX < lo.x - tol || i_dMinX > hi.x + tol || i_dMaxY < lo.y - tol || i_dMinY > hi.y + tol;
    *o_pbOut = out ? TRUE : FALSE;
    return S_OK;
}

HRESULT CKvBoxObj::SetEmpty() {
    m_Box.SetEmpty();
    return S_OK;
}

// Answers in VARIANT_BOOL, whose true is -1, while IsOutBoxByCoord uses BOOL with 1.
HRESULT CKvBoxObj::IsEmpty(VARIANT_BOOL* o_pvbEmpty) {
    if (o_pvbEmpty == nullptr)
        return E_POINTER;
    *o_pvbEmpty = m_Box.IsEmpty() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
