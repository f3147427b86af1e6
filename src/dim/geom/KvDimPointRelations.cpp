/*
 * Passes the relation steps of a dimension on to its reference points, given as a list in which
 * pointers may be null. Collecting and asking run for two relation types alone; updating, checking
 * and the scale reading take no type. No state is kept between calls.
 */
#include "src/dim/geom/KvDimPointRelations.h"

#include "src/dim/geom/KvRefPtCheck.h"

namespace pravel::dim {

namespace {

constexpr LONG kBindingType = kKvRelnTypePointBinding;
constexpr LONG kRelationType = 0x40000;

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
    // The flag is read before it is written, so the caller must set it first; one that comes in
    // true leaves the points unasked.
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

double RefPtsObjScale(IKvDbRefPt* i_ipFirst, IKvDbRefPt* i_ipSecond) {
    double scale = 1.0;
    // A nonzero return ends the chain with that point's scale; when both return 0, whatever they
    // left in scale is replaced by 1.0.
    if (GetRefPtObjScale(i_ipFirst, &scale) == 0 && GetRefPtObjScale(i_ipSecond, &scale) == 0)
        scale = 1.0;
    return scale;
}

} // namespace pravel::dim
