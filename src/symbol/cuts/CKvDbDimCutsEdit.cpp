// The section cut's editing: grips on its cut points and letters, the property sheet and the copy.
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvGrip.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/cuts/CKvDbDimCuts.h"

#include <cmath>

namespace {

// The class declares a kPropStyle of its own, and member functions see that one while the table
// and IsFilterKey see this one, so the two values must agree.
constexpr LONG kPropStyle = 99;
constexpr LONG kPropTxtHeight = pravel::symbol::kSymbolPropTxtHeight;
constexpr LONG kPropScale = pravel::symbol::kSymbolPropScale;
constexpr LONG kPropStaArrowPt = 100;
constexpr LONG kPropEndArrowPt = 101;

// The arrow feet use DoPointProperty because GetKindProp and SetKindProp exchange them through
// IKvDbPointProperty.
constexpr pravel::symbol::KvSymbolPropGroup kCutsGroups[] = {
    {42290,
     {{kPropStyle, 42291, DoProperty}, {kPropTxtHeight, 42292, DoProperty}, {kPropScale, 42293, DoProperty}}},
    {42310, {{kPropStaArrowPt, 42330, DoPointProperty}, {kPropEndArrowPt, 42331, DoPointProperty}}},
};

// Keys 15 to 19, both included, pass along with style, text height and scale. The arrow feet are
// left out, since they are positions of one particular cut.
bool IsFilterKey(LONG i_lKey) {
    return i_lKey == kPropTxtHeight || i_lKey == kPropScale || i_lKey == kPropStyle ||
           (i_lKey >= 15 && i_lKey <= 19);
}

bool IsFinite(const XYZ& i_Pt) {
    return std::isfinite(i_Pt.x) && std::isfinite(i_Pt.y) && std::isfinite(i_Pt.z);
}

} // namespace

HRESULT CKvDbDimCuts::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    if (m_lType == 1)
        return S_OK;
    // Numbers run on from the cut points into the texts. With three points and two texts, the
    // points get 0 to 2 and the texts 3 and 4; UpdateGripPosition and UpdateByGrip decode in the
    // same order.
    LONG id = 0;
    auto add = [&](IXYZ* i_ipAt) {
        CComPtr<IKvGrip> grip;
        if (FAILED(KvCreateDbObject(DoGrip, &grip)) || grip == nullptr)
            return;
        grip->put_Object(static_cast<IKvDbObject*>(this));
        grip->put_Position(i_ipAt);
        grip->put_ID(id++);
        io_ipGrips->AddTail(grip, nullptr);
    };
    for (const CComPtr<IXYZ>& pt : CutPoints())
        add(pt);
    for (const CutText& text : m_CutTexts)
        add(text.ipLocPt);
    return S_OK;
}

// Puts a grip back on the point it stands for, reading the cut without changing it. An ID beyond
// the last text leaves the grip where it is.
HRESULT CKvDbDimCuts::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id);
    if (FAILED(hr) || id < 0)
        return hr;
    const std::vector<CComPtr<IXYZ>> pts = CutPoints();
    const auto k = static_cast<std::size_t>(id);
    // The subtraction below cannot wrap, because it is reached only when k is at least the number
    // of points. With three points, ID 4 gives text 1.
    if (k < pts.size())
        i_ipGrip->put_Position(pts[k]);
    else if (k - pts.size() < m_CutTexts.size())
        i_ipGrip->put_Position(m_CutTexts[k - pts.size()].ipLocPt);
    return S_OK;
}

// Writes the grip's position into the live cut point or text location and generates again. The
// arrow feet need no handling here, since DrawArrows places them anew on the line whenever it
// draws both arrows.
HRESULT CKvDbDimCuts::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id);
    if (FAILED(hr))
        return hr;
    // A type-1 cut offers no grips; only its first point could be dragged.
    if (m_lType == 1 && id != 0)
        return S_OK;
    CComPtr<IXYZ> pos;
    // Checked before anything is written, so a position that is not finite leaves the cut
    // unchanged.
    if (FAILED(i_ipGrip->get_Position(&pos)) || pos == nullptr || !IsFinite(KvDimGeom::PtOf(pos)))
        return E_INVALIDARG;
    const std::vector<CComPtr<IXYZ>> pts = CutPoints();
    const XYZ at = KvDimGeom::PtOf(pos);
    const auto k = static_cast<std::size_t>(id);
    // A negative ID turns into a huge k, hence the test of id itself in both branches.
    if (id >= 0 && k < pts.size())
        pts[k]->PutXYZ(at.x, at.y, at.z);
    else if (id >= 0 && k - pts.size() < m_CutTexts.size())
        m_CutTexts[k - pts.size()].ipLocPt->PutXYZ(at.x, at.y, at.z);
    Generate();
    return S_OK;
}

bool CKvDbDimCuts::IsOwnProp(LONG i_lKey) {
    return i_lKey == kPropStyle || i_lKey == kPropTxtHeight || i_lKey == kPropScale ||
           i_lKey == kPropStaArrowPt || i_lKey == kPropEndArrowPt;
}

std::span<const pravel::symbol::KvSymbolPropGroup> CKvDbDimCuts::PropGroups() const {
    return kCutsGroups;
}

// A property without the point interface is left as it is and still answers S_OK. Key 100 selects
// the start foot, any other key the end foot.
HRESULT CKvDbDimCuts::GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey) {
    CComQIPtr<IKvDbPointProperty> point(io_ipProp);
    if (point == nullptr)
        return S_OK;
    return point->SetPoint(i_lKey == kPropStaArrowPt ? m_ipStaArrowPt : m_ipEndArrowPt);
}

HRESULT CKvDbDimCuts::SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey) {
    CComQIPtr<IKvDbPointProperty> point(i_ipProp);
    CComPtr<IXYZ> pt;
    if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr || !IsFinite(KvDimGeom::PtOf(pt)))
        return E_INVALIDARG;
    // Going through the puts moves the matching end of the cut line too, so an edit in the
    // property sheet survives the next generation.
    return i_lKey == kPropStaArrowPt ? put_StaArrowPt(pt) : put_EndArrowPt(pt);
}
HRESULT CKvDbDimCuts::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}

// Works in two stages: points, texts, feet and references are first gathered in locals, then put
// into the copy. An early return while gathering leaves the copy's line and texts as they were.
HRESULT CKvDbDimCuts::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (this->IsCopyFromSelf(i_ipSource))
        return S_OK;
    HRESULT hr = IKvDbEntityToProxyImpl<IKvDbEntity>::CopyFrom(i_ipSource);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvDbDimCuts> source;
    if (FAILED(i_ipSource->QueryInterface(&source)) || source == nullptr)
        return S_FALSE;
    // Everything is read from the source before the copy changes, so that a source that fails changes
    // nothing.
    CComPtr<IKvIXYZColl> pts, clone;
    // get_CutsPts gives the source's own collection, so it is cloned; sharing it would make a grip
    // drag on one cut move the other.
    if (FAILED(hr = source->get_CutsPts(&pts)) || pts == nullptr || FAILED(hr = pts->Clone(&clone)) ||
        clone == nullptr)
        return FAILED(hr) ? hr : E_FAIL;
    std::vector<CutText> texts;
    ULONG_PTR count = 0;
    source->GetTextCount(&count);
    for (ULONG_PTR i = 0; i < count; ++i) {
        CComPtr<IXYZ> at;
        CComBSTR text;
        if (FAILED(hr = source->GetCutsText(i, &at, &text)))
            return hr;
        // The location handed out is the source's live point, so the copy needs one of its own.
        CComPtr<IXYZ> copy = CopyOf(at);
        if (copy == nullptr)
            return E_OUTOFMEMORY;
        texts.push_back({copy, KvSymbolText(text)});
    }
    CComPtr<IXYZ> sta, end;
    source->get_StaArrowPt(&sta);
    source->get_EndArrowPt(&end);
    CComPtr<IKvCutsStyle> style;
    source->get_CutsStyle(&style);
    CComPtr<IKvDbObject> view;
    source->GetCutView(&view);
    LONG_PTR map = 0;
    source->GetOverrideMap(&map);

    // The copy's line changes from here on; the clone and the new texts are already complete.
    m_ipCutsPts = clone;
    m_CutTexts = std::move(texts);
    // The arrow feet as values: through the puts they would also move the end points of the copy's line.
    if (sta != nullptr)
        m_ipStaArrowPt->PutIXYZ(sta);
    if (end != nullptr)
        m_ipEndArrowPt->PutIXYZ(end);
    source->get_ArrowDir(&m_sArrowDir);
    source->get_type(&m_lType);
    source->get_RotateAngle(&m_dRotateAngle);
    // The copy refers to what the source refers to, nothing included.
    if (style != nullptr)
        put_CutsStyle(style);
    else
        m_ipStyleRef->SetRefObj(nullptr);
    // After the base copy and the style, this also takes the view's present position as the last
    // one seen, so the copy does not jump at its first update. A null view clears the reference.
    SetCutView(view);
    SetOverrideMap(map);
    // PaperScale is copied along with the style because Generate multiplies the style's lengths by
    // it; without it the copy could draw at another size.
    source->get_PaperScale(&m_dPaperScale);
    return S_OK;
}
