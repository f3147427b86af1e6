/*
 * Places a block by a single matrix, from which the insertion point and scale are worked out on
 * request, so neither can disagree with it. The matrix is replaced by SetMatrix or read from a
 * record, and both paths refuse one that IsUsable cannot invert.
 */
#include "host/db/CKvBlockInsert.h"

#include "host/db/RefPtObjects.h"
#include "host/mo/KvMoValues.h"

#include <cmath>

HRESULT KvCreateBlockInsert(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvBlockInsert>(i_ipOuter, o_ppObj);
}

namespace {

bool IsUsable(const CMatrix& i_Mat) {
    CMatrix inverse = i_Mat;
    return inverse.Invert();
}

} // namespace

const CLSID& CKvBlockInsert::HostClassID() {
    return CLSID_KvBlockInsert;
}

void CKvBlockInsert::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            io_Writer.F64(i_Fields.mat.GetAt(r, c));
}

bool CKvBlockInsert::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double v = 0.0;
            if (!io_Reader.F64(v) || !std::isfinite(v))
                return false;
            // Elements are stored as they are read, so a false return can leave the output fields
            // partly filled.
            o_Fields.mat.SetAt(r, c, v);
        }
    return IsUsable(o_Fields.mat);
}

HRESULT CKvBlockInsert::GetMatrix(IMatrix** o_ppMat) {
    return KvNewMat(m_Fields.mat, o_ppMat);
}

HRESULT CKvBlockInsert::GetInsertPt(IXYZ** o_ppPt) {
    // The insertion point is where the matrix takes the block's origin.
    return KvNewPt(m_Fields.mat.TransPt(XYZ()), o_ppPt);
}

HRESULT CKvBlockInsert::SetMatrix(IMatrix* i_ipMat) {
    CMatrix m;
    const HRESULT hr = KvGetMat(i_ipMat, m);
    if (FAILED(hr))
        return hr;
    if (!IsUsable(m))
        return E_INVALIDARG;
    m_Fields.mat = m;
    return S_OK;
}

HRESULT CKvBlockInsert::GetScale(double* o_pdScale) {
    return KvPutValue(m_Fields.mat.GetScale(), o_pdScale);
}
