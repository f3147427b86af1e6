#include "src/dim/base/KvDimStatus.h"

#include "src/entity/IKvDbObjectImpl.h"
#include "src/idl/IKvDbDimension.h"

#include <vector>

HRESULT KvDimDeduceStatus(PID& io_Self, const CKvDimOverrideMap& i_Overrides,
                          std::initializer_list<IKvDbRelation*> i_Parts) {
    std::vector<CComPtr<IKvDbRelation>> parts(i_Parts.begin(), i_Parts.end());
    CComVariant txtStyle;
    if (SUCCEEDED(i_Overrides.Get(kDimOvrTxtStyle, &txtStyle)) &&
        (txtStyle.vt == VT_UNKNOWN || txtStyle.vt == VT_DISPATCH) && txtStyle.punkVal != nullptr) {
        CComPtr<IKvDbRelation> ref;
        txtStyle.punkVal->QueryInterface(uuidof<IKvDbRelation>(), reinterpret_cast<void**>(&ref));
        parts.push_back(ref);
    }
    for (const CComPtr<IKvDbRelation>& part : parts) {
        if (part == nullptr)
            continue;
        part->DeduceStatus(KVDB_MODIFIED);
        BOOL has = FALSE;
        part->JudgeStatus(KVDB_MODIFIED, &has);
        if (has) {
            LONG modified = KVDB_MODIFIED;
            io_Self.SetStatus(modified);
            part->ClearStatus(KVDB_MODIFIED);
            return S_OK;
        }
    }
    LONG nothing = KVDB_NOTHING_DEDUCED;
    io_Self.SetStatus(nothing);
    return S_OK;
}
