#include "src/dim/geom/KvDimPointRelations.h"

#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/idl/IKvDbDimension.h"

#include <vector>

namespace pravel::dim {

namespace {

constexpr LONG kBindingType = kKvRelnTypePointBinding;
constexpr LONG kRelationType = 0x40000;
constexpr LONG kChanged = 0x10000000;
constexpr LONG kNothingDeduced = 0x8000000;

bool IsPointType(LONG i_lType) {
    return i_lType == kBindingType || i_lType == kRelationType;
}

} // namespace

void AddPointRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl,
                       std::initializer_list<IKvDbRefPt*> i_Pts) {
    if (io_ipColl == nullptr || !IsPointType(i_lRelnType))
        return;
    for (IKvDbRefPt* pt : i_Pts)
        if (pt != nullptr)
            io_ipColl->AddTail(pt, nullptr);
}

void AskPointsRelate(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* io_pbRelate,
                     std::initializer_list<IKvDbRefPt*> i_Pts) {
    if (io_pbRelate == nullptr || !IsPointType(i_lStatus))
        return;
    for (IKvDbRefPt* pt : i_Pts)
        if (!*io_pbRelate && pt != nullptr)
            pt->IsDirectRelateTo(i_ipObj, io_pbRelate);
}

void UpdatePointRelations(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb, std::initializer_list<IKvDbRefPt*> i_Pts) {
    for (IKvDbRefPt* pt : i_Pts)
        if (pt != nullptr)
            pt->UpdateRelation(i_lpIdMap, i_ipDb);
}

HRESULT AssertPointsValid(std::initializer_list<IKvDbRefPt*> i_Pts) {
    HRESULT hr = S_OK;
    for (IKvDbRefPt* pt : i_Pts)
        if (AssertRefPtValid(pt) != S_OK)
            hr = S_FALSE;
    return hr;
}

void DeduceStatusFromPoints(PID& io_Pid, IKvDbRelation* i_ipStyleRef, const CKvDimOverrideMap& i_Overrides,
                            std::initializer_list<IKvDbRefPt*> i_Pts) {
    std::vector<CComPtr<IKvDbRelation>> parts;
    parts.emplace_back(i_ipStyleRef);
    for (IKvDbRefPt* pt : i_Pts)
        parts.emplace_back(pt);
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
        part->DeduceStatus(kChanged);
        BOOL has = FALSE;
        part->JudgeStatus(kChanged, &has);
        if (has) {
            LONG changed = kChanged;
            io_Pid.SetStatus(changed);
            part->ClearStatus(kChanged);
            return;
        }
    }
    LONG nothing = kNothingDeduced;
    io_Pid.SetStatus(nothing);
}

double RefPtsObjScale(IKvDbRefPt* i_ipFirst, IKvDbRefPt* i_ipSecond) {
    double scale = 1.0;
    if (GetRefPtObjScale(i_ipFirst, &scale) == 0 && GetRefPtObjScale(i_ipSecond, &scale) == 0)
        scale = 1.0;
    return scale;
}

} // namespace pravel::dim
