/*
 * Stores a line type's texts and its dash pattern, and converts them to and from a record. The
 * pattern is replaced as a whole through SetDashes and read back one value at a time. Both
 * SetDashes and ReadHostFields limit the count to kMaxDashes and insist on finite values.
 */
#include "host/db/CKvLineType.h"

#include "host/db/DbEntityObjects.h"

#include <algorithm>
#include <cmath>

HRESULT KvCreateLineType(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLineType>(i_ipOuter, o_ppObj);
}

const CLSID& CKvLineType::HostClassID() {
    return CLSID_KvLineType;
}

void CKvLineType::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    io_Writer.Str(i_Fields.name);
    io_Writer.Str(i_Fields.description);
    // The count goes first because the reader sizes its array from it.
    io_Writer.I32(static_cast<LONG>(i_Fields.dashes.size()));
    for (double dash : i_Fields.dashes)
        io_Writer.F64(dash);
}

bool CKvLineType::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    LONG count = 0;
    // The count is checked before the array is sized, so a damaged record cannot ask for a huge
    // allocation through a large or negative number.
    if (!io_Reader.Str(o_Fields.name) || !io_Reader.Str(o_Fields.description) || !io_Reader.I32(count) ||
        count < 0 || count > kMaxDashes)
        return false;
    o_Fields.dashes.assign(static_cast<std::size_t>(count), 0.0);
    for (double& dash : o_Fields.dashes)
        if (!io_Reader.F64(dash) || !std::isfinite(dash))
            return false;
    return true;
}

HRESULT CKvLineType::get_Name(BSTR* o_pbsName) {
    return KvGetText(m_Fields.name, o_pbsName);
}
HRESULT CKvLineType::put_Name(BSTR i_bsName) {
    return KvPutText(m_Fields.name, i_bsName);
}
HRESULT CKvLineType::get_Description(BSTR* o_pbsDesc) {
    return KvGetText(m_Fields.description, o_pbsDesc);
}
HRESULT CKvLineType::put_Description(BSTR i_bsDesc) {
    return KvPutText(m_Fields.description, i_bsDesc);
}

HRESULT CKvLineType::SetDashes(LONG i_lCount, const double* i_pdDashes) {
    // A null pointer is accepted with a count of 0, which empties the pattern.
    if (i_lCount < 0 || i_lCount > kMaxDashes || (i_lCount > 0 && i_pdDashes == nullptr))
        return E_INVALIDARG;
    // Checking a local copy keeps the old pattern intact when one of the new values is refused.
    std::vector<double> dashes(i_pdDashes, i_pdDashes + i_lCount);
    if (!std::all_of(dashes.begin(), dashes.end(), [](double d) { return std::isfinite(d); }))
        return E_INVALIDARG;
    m_Fields.dashes = std::move(dashes);
    return S_OK;
}

HRESULT CKvLineType::GetDashCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Fields.dashes.size());
    return S_OK;
}

HRESULT CKvLineType::GetDash(LONG i_lIndex, double* o_pdDash) {
    if (o_pdDash == nullptr)
        return E_POINTER;
    // With three dashes, indexes 0 to 2 are valid; an empty pattern refuses every index.
    if (i_lIndex < 0 || static_cast<std::size_t>(i_lIndex) >= m_Fields.dashes.size())
        return E_INVALIDARG;
    *o_pdDash = m_Fields.dashes[static_cast<std::size_t>(i_lIndex)];
    return S_OK;
}
