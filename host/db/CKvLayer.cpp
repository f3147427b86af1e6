/*
 * Gives a layer its properties and its record encoding, along with flag and identity-table helpers
 * that are not tied to the layer class. Colour and width pass the same predicates in the setters
 * and in ReadHostFields, so both routes accept the same values. The line type is held as a number,
 * not a pointer: put_LineType turns an object into its registered id, and get_LineType looks that
 * id up again on each call.
 */
#include "host/db/CKvLayer.h"

#include "host/db/DbEntityObjects.h"

#include <cmath>

HRESULT KvCreateLayer(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLayer>(i_ipOuter, o_ppObj);
}

void KvWriteFlag(CKvRecordWriter& io_Writer, bool i_bFlag) {
    io_Writer.U8(i_bFlag ? 1 : 0);
}

bool KvReadFlag(CKvRecordReader& io_Reader, bool& o_bFlag) {
    BYTE b = 0;
    // A byte such as 2 fails the read, and o_bFlag then keeps its earlier value.
    if (!io_Reader.U8(b) || b > 1)
        return false;
    o_bFlag = b == 1;
    return true;
}

HRESULT KvFindRegistered(LONG i_lID, IKvDbObject** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    // Id 0 stands for no object and skips the lookup. An id that is not found also yields null
    // with S_OK, so callers must test the pointer as well as the HRESULT.
    const PID* pid = i_lID != 0 ? CPIDManager::FindPID(i_lID) : nullptr;
    *o_ppObj = pid != nullptr ? pid->m_pObject : nullptr;
    if (*o_ppObj != nullptr)
        (*o_ppObj)->AddRef();
    return S_OK;
}

bool KvRegisteredID(IKvDbObject* i_ipObj, LONG& o_lID) {
    const PID* pid = CPIDManager::GetSelfPID(i_ipObj);
    // Looking the id up again proves that the table maps it to this very PID. Without that test an
    // object could hand out an id under which KvFindRegistered returns nothing or a different
    // object.
    if (pid == nullptr || pid->m_lID == 0 || CPIDManager::FindPID(pid->m_lID) != pid)
        return false;
    o_lID = pid->m_lID;
    return true;
}

namespace {

HRESULT GetFlag(bool i_bFlag, VARIANT_BOOL* o_pvbFlag) {
    if (o_pvbFlag == nullptr)
        return E_POINTER;
    *o_pvbFlag = i_bFlag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT PutFlag(bool& o_bFlag, VARIANT_BOOL i_vbFlag) {
    // Any nonzero value counts as true, so 1 and VARIANT_TRUE (-1) both store true and read back
    // as VARIANT_TRUE.
    o_bFlag = i_vbFlag != 0;
    return S_OK;
}

bool IsLayerColor(LONG i_lColor) {
    return i_lColor == -1 || (i_lColor >= 0 && i_lColor <= 0xFFFFFF);
}

bool IsWidth(double i_dWidth) {
    // The finite test is needed because positive infinity would pass the comparison alone.
    return std::isfinite(i_dWidth) && i_dWidth >= 0.0;
}

} // namespace

const CLSID& CKvLayer::HostClassID() {
    return CLSID_KvLayer;
}

void CKvLayer::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    // Values are written without tags, so this order and these widths must match ReadHostFields
    // exactly.
    io_Writer.Str(i_Fields.name);
    KvWriteFlag(io_Writer, i_Fields.lock);
    KvWriteFlag(io_Writer, i_Fields.on);
    KvWriteFlag(io_Writer, i_Fields.plot);
    io_Writer.I32(i_Fields.color);
    io_Writer.I32(i_Fields.lineTypeID);
    io_Writer.F64(i_Fields.lineWidth);
}

bool CKvLayer::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    // The chain stops at the first failure, leaving earlier fields already overwritten; o_Fields
    // is usable only when this returns true.
    return io_Reader.Str(o_Fields.name) && KvReadFlag(io_Reader, o_Fields.lock) &&
           KvReadFlag(io_Reader, o_Fields.on) && KvReadFlag(io_Reader, o_Fields.plot) &&
           io_Reader.I32(o_Fields.color) && IsLayerColor(o_Fields.color) &&
           io_Reader.I32(o_Fields.lineTypeID) && io_Reader.F64(o_Fields.lineWidth) &&
           IsWidth(o_Fields.lineWidth);
}

HRESULT CKvLayer::get_Name(BSTR* o_pbsName) {
    return KvGetText(m_Fields.name, o_pbsName);
}
HRESULT CKvLayer::put_Name(BSTR i_bsName) {
    return KvPutText(m_Fields.name, i_bsName);
}
HRESULT CKvLayer::get_Lock(VARIANT_BOOL* o_pvbLock) {
    return GetFlag(m_Fields.lock, o_pvbLock);
}
HRESULT CKvLayer::put_Lock(VARIANT_BOOL i_vbLock) {
    return PutFlag(m_Fields.lock, i_vbLock);
}
HRESULT CKvLayer::get_On(VARIANT_BOOL* o_pvbOn) {
    return GetFlag(m_Fields.on, o_pvbOn);
}
HRESULT CKvLayer::put_On(VARIANT_BOOL i_vbOn) {
    return PutFlag(m_Fields.on, i_vbOn);
}
HRESULT CKvLayer::get_Plot(VARIANT_BOOL* o_pvbPlot) {
    return GetFlag(m_Fields.plot, o_pvbPlot);
}
HRESULT CKvLayer::put_Plot(VARIANT_BOOL i_vbPlot) {
    return PutFlag(m_Fields.plot, i_vbPlot);
}

HRESULT CKvLayer::get_LayerColor(LONG* o_plColor) {
    if (o_plColor == nullptr)
        return E_POINTER;
    *o_plColor = m_Fields.color;
    return S_OK;
}

HRESULT CKvLayer::put_LayerColor(LONG i_lColor) {
    if (!IsLayerColor(i_lColor))
        return E_INVALIDARG;
    m_Fields.color = i_lColor;
    return S_OK;
}

HRESULT CKvLayer::get_LineType(IKvDbObject** o_ppLineType) {
    return KvFindRegistered(m_Fields.lineTypeID, o_ppLineType);
}

HRESULT CKvLayer::put_LineType(IKvDbObject* i_ipLineType) {
    LONG id = 0;
    // Null skips the lookup and stores 0, which clears the line type. An unregistered object is
    // refused before m_Fields changes.
    if (i_ipLineType != nullptr && !KvRegisteredID(i_ipLineType, id))
        return E_INVALIDARG;
    m_Fields.lineTypeID = id;
    return S_OK;
}

HRESULT CKvLayer::get_LineWidth(double* o_pdWidth) {
    if (o_pdWidth == nullptr)
        return E_POINTER;
    *o_pdWidth = m_Fields.lineWidth;
    return S_OK;
}

HRESULT CKvLayer::put_LineWidth(double i_dWidth) {
    if (!IsWidth(i_dWidth))
        return E_INVALIDARG;
    m_Fields.lineWidth = i_dWidth;
    return S_OK;
}
