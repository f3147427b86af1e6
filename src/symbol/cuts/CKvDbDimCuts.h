// CKvDbDimCuts, the section cut symbol entity (coclass KvDbDimCuts): a cutting line through its cut points,
// thick strokes at the ends of every segment with an optional thin line between, two viewing-direction arrows
// standing on the first and the last segment, and the section letters; or, for type 1, one viewing-direction
// arrow at the first cut point. The look comes from the referenced cuts style (IKvCutsStyle) with the
// entity's own overrides applied to a copy of it (BuildSelfCutsStyle). A cut tied to a view (an
// InsertedObject) moves with the view's insertion point when the host updates it.
//
// Construction makes every member object through the host's factory; when one cannot be made the object is
// not made at all (FinalConstruct fails). The entity keeps its own copy of every point it is given; the
// points it hands out (cut points, arrow feet, text locations) are its own, so that they stay live.
//
// Record (after DbEntityCommonData): the cut point count (int32) and the points through the stream's filer,
// the text count (int32) and per text its location (filer) and its string (stream form), StaArrowPt and
// EndArrowPt (filer), ArrowDir (int16), the style reference's and the view reference's records, type
// (int32), RotateAngle, PaperScale (binary64), the override map's record. DbProxyRecord follows. A load
// replaces what the cut held, and only once the whole record was read and checked. The last position of the
// view is not stored: a loaded cut takes it from its view when the view reference first resolves, so that
// it moves only when the view moves.
#pragma once

#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "host/math/XYZ.h"
#include "platform/com/AtlCom.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/idl/IKvDbDimCuts.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/KvSymbolEntity.h"

#include <array>
#include <span>
#include <string>
#include <vector>

inline constexpr unsigned IDR_KVDBDIMCUTS = 136;

// The override keys of the section cut and the kind of value each holds.
std::span<const KvOverrideKey> KvCutsOverrideKeys();

namespace pravel::symbol {
struct KvCutsDrawing;
}

inline constexpr UINT kCutsCategoryString = 42332;

class CKvDbDimCuts
    : public KvSymbolEntity<CKvDbDimCuts, IKvDbDimCuts, IKvCutsStyle, QelDbDimCuts, kCutsCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimCuts, &CLSID_KvDbDimCuts> {
public:
    CKvDbDimCuts();
    CKvDbDimCuts(const CKvDbDimCuts&) = delete;
    CKvDbDimCuts& operator=(const CKvDbDimCuts&) = delete;

    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMCUTS)

    BEGIN_COM_MAP(CKvDbDimCuts)
    COM_INTERFACE_ENTRY(IKvDbDimCuts)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimCuts)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // IKvDbDimCuts.
    HRESULT get_CutsPts(IKvIXYZColl** o_ppPts) override;
    HRESULT put_CutsPts(IKvIXYZColl* i_ipPts) override;
    HRESULT AddCutsPt(IXYZ* i_ipPt) override;
    HRESULT GetCutsPtsCount(ULONG_PTR* o_pCount) override;
    HRESULT GetCutsPt(ULONG_PTR i_lIndex, IXYZ** o_ippPt) override;
    HRESULT AddCutsText(IXYZ* i_ipTextLocPt, BSTR i_bsContext) override;
    HRESULT GetTextCount(ULONG_PTR* o_pCount) override;
    HRESULT GetCutsText(ULONG_PTR i_lIndex, IXYZ** o_ippPt, BSTR* o_bsContext) override;
    HRESULT get_ArrowDir(SHORT* o_psDir) override;
    HRESULT put_ArrowDir(SHORT i_sDir) override;
    HRESULT get_StaArrowPt(IXYZ** o_ppPt) override;
    HRESULT put_StaArrowPt(IXYZ* i_ipPt) override;
    HRESULT get_EndArrowPt(IXYZ** o_ppPt) override;
    HRESULT put_EndArrowPt(IXYZ* i_ipPt) override;
    HRESULT get_CutsStyle(IKvCutsStyle** o_ppStyle) override;
    HRESULT put_CutsStyle(IKvCutsStyle* i_ipStyle) override;
    HRESULT get_type(LONG* o_plType) override;
    HRESULT put_type(LONG i_lType) override;
    HRESULT get_RotateAngle(double* o_pdAngle) override;
    HRESULT put_RotateAngle(double i_dAngle) override;
    HRESULT AddCutsPtCoord(double i_dX, double i_dY, double i_dZ) override;
    HRESULT SetCutView(IKvDbObject* i_pObjView) override;
    HRESULT GetCutView(IKvDbObject** o_ppObjView) override;

    // The style copy: a clone of the referenced style with the overrides applied in ascending key order,
    // the caller's. S_FALSE, the out-pointer untouched, when nothing is referenced (no default style is
    // made).
    virtual HRESULT BuildSelfCutsStyle(IKvCutsStyle** o_ppStyle);

    // IKvDbObject.
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    // The common data, then (from another cut) every value of the cut as it stands: its cut points, texts and
    // arrow feet as values, so that the copy equals its source; the same style and view; the override map
    // with its objects shared. S_FALSE after the common data for a source that is no cut; copying from the
    // cut itself changes nothing.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    // Follows the view when it moved, then generates; *o_plDone 1 when generation answered S_OK.
    HRESULT Update(LONG* o_plDone) override;

    // IKvDbEntity.
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT Explode(IKvDbEntColl** o_ppColl) override;
    // Grips 0 to n - 1 are the cut points, n to n + m - 1 the texts' locations; a type-1 cut has none.
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    // Applies the overrides to a copy of the style, in ascending key order.
    HRESULT ApplyCutsOverrideMap(IKvCutsStyle* io_ipStyle) const;
    // The view's insertion point differs from the last one seen: the view reports status 0x40000000.
    bool IsViewModified() const;
    // Moves the cut by the displacement of its view's insertion point since it was last seen.
    void FollowView();

    // For tests and the editing code.
    XYZ LastViewPos() const { return m_LastViewPos; }

private:
    template <class, class, class, class, UINT, class>
    friend class KvSymbolEntity;
    static constexpr LONG kTxtStyleOverride = kCutsOvrTxtStyle;
    std::array<IKvDbRelation*, 1> BoundMembers() const { return {m_ipViewRef}; }

    // After the common group: the style group (99 style, 83 text height, 84 scale) and the arrow feet (100,
    // 101). A value that does not convert, or a style place with no style, is refused with the cut unchanged.
    static constexpr LONG kPropStyle = 99;
    static constexpr LONG kOvrTxtHeight = kCutsOvrTxtHeight;
    static constexpr LONG kOvrScale = kCutsOvrScale;
    static bool IsOwnProp(LONG i_lKey);
    std::span<const pravel::symbol::KvSymbolPropGroup> PropGroups() const;
    HRESULT BuildSelfStyle(IKvCutsStyle** o_ppStyle) { return BuildSelfCutsStyle(o_ppStyle); }
    HRESULT GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey);
    HRESULT SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey);

    struct CutText {
        CComPtr<IXYZ> ipLocPt;
        std::u16string sText;
    };

    // The pieces of one segment of the cut line.
    void DrawCutSegment(const pravel::symbol::KvCutsDrawing& i_Drawing, const XYZ& i_P1, const XYZ& i_P2);
    void DrawArrows(const pravel::symbol::KvCutsDrawing& i_Drawing, const std::vector<XYZ>& i_Pts);
    void DrawTexts(const pravel::symbol::KvCutsDrawing& i_Drawing);

    std::vector<CComPtr<IXYZ>> CutPoints() const;
    // A new point with the given one's coordinates; null when the host makes none.
    static CComPtr<IXYZ> CopyOf(IXYZ* i_ipPt);
    HRESULT PutArrowPt(IXYZ* i_ipOwn, IXYZ* i_ipGiven, bool i_bFirst);
    CComPtr<IKvDbObject> ViewObject() const;
    // The view's insertion point; false when there is no view or it is not an inserted object.
    bool ViewInsertPt(XYZ& o_Pt) const;
    // A loaded cut's first sight of its view: the view's position becomes the last one seen.
    void ResolvePendingView();
    HRESULT Translate(double i_dX, double i_dY);

    CComPtr<IKvIXYZColl> m_ipCutsPts;
    std::vector<CutText> m_CutTexts;
    CComPtr<IXYZ> m_ipStaArrowPt;
    CComPtr<IXYZ> m_ipEndArrowPt;
    SHORT m_sArrowDir = 0;
    CComPtr<StyleRef> m_ipViewRef;
    LONG m_lType = 0;
    double m_dRotateAngle = 0.0;
    XYZ m_LastViewPos;
    bool m_bViewPending = false;
};
