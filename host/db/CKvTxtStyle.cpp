/*
 * Implements the text style's properties and its record. The getters and puts go through shared
 * helpers, one pair for texts and one for numbers, that work on m_Fields. WriteHostFields and
 * ReadHostFields handle the three names and then walk kFactors, so that both directions keep one
 * order. Numbers are checked for being finite both in a put and in a read.
 */
#include "host/db/CKvTxtStyle.h"

#include "host/db/DbObjects.h"

#include <cmath>

namespace {

using Fields = CKvTxtStyle::HostFields;

// The factors in record order.
constexpr double Fields::*kFactors[] = {&Fields::eWidFac, &Fields::cWidFac, &Fields::obliqueAng,
                                        &Fields::xIntFac, &Fields::yIntFac, &Fields::height,
                                        &Fields::indent};

// Shared by the getters of all seven numbers; null is the only thing it refuses.
HRESULT GetFactor(double i_dValue, double* o_pdValue) {
    if (o_pdValue == nullptr)
        return E_POINTER;
    *o_pdValue = i_dValue;
    return S_OK;
}

// Being finite is the only condition: 0 and -5 are stored as given, while NaN and infinity are
// refused before the field is touched.
HRESULT PutFactor(double& o_dValue, double i_dValue) {
    if (!std::isfinite(i_dValue))
        return E_INVALIDARG;
    o_dValue = i_dValue;
    return S_OK;
}

} // namespace

const CLSID& CKvTxtStyle::HostClassID() {
    return CLSID_KvTxtStyle;
}

void CKvTxtStyle::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    io_Writer.Str(i_Fields.name);
    io_Writer.Str(i_Fields.eFontName);
    io_Writer.Str(i_Fields.cFontName);
    // The order of kFactors is the order in the record, so a change to that table changes the
    // layout for writing and reading alike.
    for (auto factor : kFactors)
        io_Writer.F64(i_Fields.*factor);
}

// A false result can leave o_Fields partly filled: when the height is NaN, the names and the five
// factors ahead of it are already stored. The caller must not use the fields then.
bool CKvTxtStyle::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    if (!io_Reader.Str(o_Fields.name) || !io_Reader.Str(o_Fields.eFontName) ||
        !io_Reader.Str(o_Fields.cFontName))
        return false;
    for (auto factor : kFactors)
        if (!io_Reader.F64(o_Fields.*factor) || !std::isfinite(o_Fields.*factor))
            return false;
    return true;
}

HRESULT CKvTxtStyle::get_Name(BSTR* o_pbsName) {
    return KvGetText(m_Fields.name, o_pbsName);
}
HRESULT CKvTxtStyle::put_Name(BSTR i_bsName) {
    return KvPutText(m_Fields.name, i_bsName);
}
HRESULT CKvTxtStyle::get_EFontName(BSTR* o_pbsName) {
    return KvGetText(m_Fields.eFontName, o_pbsName);
}
HRESULT CKvTxtStyle::put_EFontName(BSTR i_bsName) {
    return KvPutText(m_Fields.eFontName, i_bsName);
}
HRESULT CKvTxtStyle::get_CFontName(BSTR* o_pbsName) {
    return KvGetText(m_Fields.cFontName, o_pbsName);
}
HRESULT CKvTxtStyle::put_CFontName(BSTR i_bsName) {
    return KvPutText(m_Fields.cFontName, i_bsName);
}
HRESULT CKvTxtStyle::get_EWidFac(double* o_pdValue) {
    return GetFactor(m_Fields.eWidFac, o_pdValue);
}
HRESULT CKvTxtStyle::put_EWidFac(double i_dValue) {
    return PutFactor(m_Fields.eWidFac, i_dValue);
}
HRESULT CKvTxtStyle::get_CWidFac(double* o_pdValue) {
    return GetFactor(m_Fields.cWidFac, o_pdValue);
}
HRESULT CKvTxtStyle::put_CWidFac(double i_dValue) {
    return PutFactor(m_Fields.cWidFac, i_dValue);
}
HRESULT CKvTxtStyle::get_ObliqueAng(double* o_pdValue) {
    return GetFactor(m_Fields.obliqueAng, o_pdValue);
}
HRESULT CKvTxtStyle::put_ObliqueAng(double i_dValue) {
    return PutFactor(m_Fields.obliqueAng, i_dValue);
}
HRESULT CKvTxtStyle::get_XIntFac(double* o_pdValue) {
    return GetFactor(m_Fields.xIntFac, o_pdValue);
}
HRESULT CKvTxtStyle::put_XIntFac(double i_dValue) {
    return PutFactor(m_Fields.xIntFac, i_dValue);
}
HRESULT CKvTxtStyle::get_YIntFac(double* o_pdValue) {
    return GetFactor(m_Fields.yIntFac, o_pdValue);
}
HRESULT CKvTxtStyle::put_YIntFac(double i_dValue) {
    return PutFactor(m_Fields.yIntFac, i_dValue);
}
// Like the other numbers, the height has no lower bound here; 0 is an ordinary value that means no
// fixed height.
HRESULT CKvTxtStyle::get_Height(double* o_pdValue) {
    return GetFactor(m_Fields.height, o_pdValue);
}
HRESULT CKvTxtStyle::put_Height(double i_dValue) {
    return PutFactor(m_Fields.height, i_dValue);
}
HRESULT CKvTxtStyle::get_Indent(double* o_pdValue) {
    return GetFactor(m_Fields.indent, o_pdValue);
}
HRESULT CKvTxtStyle::put_Indent(double i_dValue) {
    return PutFactor(m_Fields.indent, i_dValue);
}

// Passes the outer object on to the shared creation template, as the other styles' creation
// functions do.
HRESULT KvCreateTxtStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvTxtStyle>(i_ipOuter, o_ppObj);
}
