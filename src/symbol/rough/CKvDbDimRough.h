// CKvDbDimRough, the surface roughness symbol entity (coclass KvDbDimRough): the V standing with its tip on a
// surface line at Angle (two legs at 60 degrees, the short one left), closed by a bar, holding a circle or
// open; the lower and upper values left of the long leg; the captions and the minimum roughness of the other
// surfaces on an extension of the long leg; the machining allowance left of the short leg; the lay direction
// mark right of the tip; the same-requirement circle at the long leg's end; and an optional leader with an
// arrow from StaRefPt (the symbol then stands upright). Sizes come from the referenced roughness style (or a
// default one) with the entity's own overrides (eRoughOverrideKey); the symbol blanks what lies under it. It
// is a proxy-capable entity on the entity base, not a dimension.
//
// Construction makes every member object through the host's factory; when one cannot be made the object is
// not made at all (FinalConstruct fails), so that no operation meets a missing member.
//
// Record (after DbEntityCommonData): Symbol (int16), SameReqirement (byte), Vein (int16), UpVal, DownVal,
// UpCaption, DownCaption, Excess, MinRough (strings in the stream form), the leader point count (int32) and
// the points through the stream's filer, the style reference's record, StaRefPt's record, Angle (binary64),
// LocPt's record, HasLeaderLn (int32), PaperScale (binary64), the mirror flags (byte), the override map's
// record. A load replaces what the entity held, and only once the whole record was read and checked.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/StyleRef.h"
#include "platform/com/AtlCom.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/idl/IKvDbDimRough.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/KvFrameMetrics.h"
#include "src/symbol/KvSymbolEntity.h"
#include "src/symbol/KvSymbolStandPoints.h"

#include <array>
#include <span>
#include <string>
#include <utility>

inline constexpr unsigned IDR_KVDBDIMROUGH = 133;

// The override keys of the roughness symbol and the kind of value each holds.
std::span<const KvOverrideKey> KvRoughOverrideKeys();
// The angle in [0, 2pi).
double KvRoughNormalAngle(double i_dAng);

inline constexpr UINT kRoughCategoryString = 42376;

class CKvDbDimRough
    : public KvSymbolStandPoints<KvSymbolBlanking<KvSymbolHideFlag<
          KvSymbolEntity<CKvDbDimRough, IKvDbDimRough, IKvRoughStyle, QelDbDimRough, kRoughCategoryString>>>>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimRough, &CLSID_KvDbDimRough> {
public:
    CKvDbDimRough();
    CKvDbDimRough(const CKvDbDimRough&) = delete;
    CKvDbDimRough& operator=(const CKvDbDimRough&) = delete;

    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMROUGH)

    BEGIN_COM_MAP(CKvDbDimRough)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY(IKvDbDimRough)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimRough)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // The six texts in the order they are searched and addressed.
    enum eRoughText { kUpVal, kDownVal, kUpCaption, kDownCaption, kExcess, kMinRough, kTextCount };

    // IKvDbDimRough.
    HRESULT get_Symbol(SHORT* o_psSymbol) override;
    HRESULT put_Symbol(SHORT i_sSymbol) override;
    HRESULT get_SameReqirement(VARIANT_BOOL* o_pvbSame) override;
    HRESULT put_SameReqirement(VARIANT_BOOL i_vbSame) override;
    HRESULT get_Vein(SHORT* o_psVein) override;
    HRESULT put_Vein(SHORT i_sVein) override;
    HRESULT get_UpVal(BSTR* o_pbsText) override { return GetText(kUpVal, o_pbsText); }
    HRESULT put_UpVal(BSTR i_bsText) override { return PutText(kUpVal, i_bsText); }
    HRESULT get_DownVal(BSTR* o_pbsText) override { return GetText(kDownVal, o_pbsText); }
    HRESULT put_DownVal(BSTR i_bsText) override { return PutText(kDownVal, i_bsText); }
    HRESULT get_UpCaption(BSTR* o_pbsText) override { return GetText(kUpCaption, o_pbsText); }
    HRESULT put_UpCaption(BSTR i_bsText) override { return PutText(kUpCaption, i_bsText); }
    HRESULT get_DownCaption(BSTR* o_pbsText) override { return GetText(kDownCaption, o_pbsText); }
    HRESULT put_DownCaption(BSTR i_bsText) override { return PutText(kDownCaption, i_bsText); }
    HRESULT get_Excess(BSTR* o_pbsText) override { return GetText(kExcess, o_pbsText); }
    HRESULT put_Excess(BSTR i_bsText) override { return PutText(kExcess, i_bsText); }
    HRESULT get_MinRough(BSTR* o_pbsText) override { return GetText(kMinRough, o_pbsText); }
    HRESULT put_MinRough(BSTR i_bsText) override { return PutText(kMinRough, i_bsText); }
    HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) override;
    HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) override;
    HRESULT get_RoughStyle(IKvRoughStyle** o_ppStyle) override;
    HRESULT put_RoughStyle(IKvRoughStyle* i_ipStyle) override;
    HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_Angle(double* o_pdAngle) override;
    HRESULT put_Angle(double i_dAngle) override;
    HRESULT get_LocPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_LocPt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_HasLeaderLn(VARIANT_BOOL* o_pvbHas) override;
    HRESULT put_HasLeaderLn(VARIANT_BOOL i_vbHas) override;
    HRESULT Press(double i_dPressX, double i_dPressY) override;
    HRESULT SetMirrState(INT i_iMirrState) override;
    HRESULT GetMirrState(INT* o_piMirrState) override;
    HRESULT get_HideBorder(IKvDbSolid** o_ppBorder) override;
    HRESULT put_HideBorder(IKvDbSolid* i_ipBorder) override;

    // IKvDbObject.
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    // The common data, then (from another roughness symbol) every value through the interface; S_FALSE after
    // the common data for a source of another kind; nothing for the symbol itself.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity. Generate builds the symbol; its blanking border is traced from the pieces when it is
    // first needed (drawn, asked for, or before anyone else gets hold of the pieces), as it would have been
    // at the generation. Draw paints the border first.
    HRESULT Generate() override;
    HRESULT GetDispData(IKvDispData** o_ppDispData) override;
    HRESULT ClearDispData() override;
    HRESULT Regenerate(IKvGiDevice* i_ipDevice) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    // Clones of the pieces, drawn with their own attributes (by-block flags turned by-layer); nothing when
    // there are none.
    HRESULT Explode(IKvDbEntColl** o_ppColl) override;
    // Find and replace over the six texts in eRoughText order; a replacement regenerates.
    HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                     int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) override;
    HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                        int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                        BSTR* o_pbsReplaceContent, LONG* o_plVal) override;
    HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) override;

    // A new copy of the referenced roughness style (or of a default one when the reference refers to
    // nothing) with the overrides applied, owned by the caller: S_OK; E_INVALIDARG for a null out-pointer.
    virtual HRESULT BuildSelfRoughStyle(IKvRoughStyle** o_ppStyle);
    // Applies overrides 0 to 4 to a copy of the style, in ascending key order.
    HRESULT ApplyRoughOverrideMap(IKvRoughStyle* io_ipStyle) const;
    // Applies overrides 5 to 8 to a text piece in the text style given, a width factor only when the style
    // does not already give it; nothing for null. False when the map holds none of them, so that the text
    // was given nothing.
    bool ApplyRoughTextOverrides(IKvDbText* io_ipText, IKvTxtStyle* i_ipStyle) const;

    // The texts' measures come from the metrics (the fonts' own by default); the metrics outlive the symbol.
    void UseMetrics(const pravel::symbol::KvFrameMetrics* i_pMetrics) {
        m_pMetrics = i_pMetrics != nullptr ? i_pMetrics : &pravel::symbol::KvFrameMetrics::Fonts();
    }

    // For tests.
    LONG BlankingEnabled() {
        SettleBorder();
        return m_lBlankingEnabled;
    }

private:
    template <class, class, class, class, UINT, class>
    friend class KvSymbolEntity;
    template <class>
    friend class KvSymbolBlanking;
    template <class>
    friend class KvSymbolStandPoints;
    static constexpr LONG kTxtStyleOverride = kRoughOvrTxtStyle;
    std::array<IKvDbRelation*, 2> BoundMembers() const { return {m_ipStaRefPt, m_ipLocPt}; }
    // The grip stands at the leader's start while HasLeaderLn is set, else at the tip.
    std::pair<IKvDbRefPt*, IKvDbRefPt*> StandPoints() const { return {m_ipStaRefPt, m_ipLocPt}; }
    bool GripsAtStart() const { return m_lHasLeaderLn != 0; }
    static bool MovesWholeByOwnGrip() { return false; }

    // The property sheet: after the common groups, the style group (89 style, 83 text height, 84 scale) and
    // the place group (65 point, 90 angle in degrees). A value that does not convert is refused with the
    // symbol unchanged.
    static constexpr LONG kPropStyle = 89;
    static constexpr LONG kOvrTxtHeight = kRoughOvrTxtHeight;
    static constexpr LONG kOvrScale = kRoughOvrScale;
    static bool IsOwnProp(LONG i_lKey);
    std::span<const pravel::symbol::KvSymbolPropGroup> PropGroups() const;
    HRESULT BuildSelfStyle(IKvRoughStyle** o_ppStyle) { return BuildSelfRoughStyle(o_ppStyle); }
    HRESULT GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey);
    HRESULT SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey);

    struct Geometry;
    HRESULT GetText(eRoughText i_eText, BSTR* o_pbsText) const;
    HRESULT PutText(eRoughText i_eText, BSTR i_bsText);
    // The angle the symbol stands at: perpendicular to the curve the tip is bound to (when it is), else
    // Angle; stored into Angle.
    void AngleFromCurve(IKvDbRefPt* i_ipRef, const XYZ& i_Pt, double i_dTol);
    void MakeText(Geometry& io_G, const std::u16string& i_sText, const XYZ& i_At, int i_iAlign);
    void BuildBorder();
    // Builds the border the last generation left to be built.
    void SettleBorder();
    bool IsEmptyDisp() const;

    SHORT m_sSymbol = 0;
    BYTE m_bySameRequirement = 0;
    SHORT m_sVein = kRoughNoLay;
    std::array<std::u16string, kTextCount> m_Texts;
    CComPtr<IKvIXYZColl> m_ipLeaderPts;
    CComPtr<IKvDbRefPt> m_ipStaRefPt;
    double m_dAngle = 0.0;
    CComPtr<IKvDbRefPt> m_ipLocPt;
    LONG m_lHasLeaderLn = 0;
    BYTE m_byMirror = 0;
    // The pieces are those of the last generation and the border is still to be traced from them, seen from
    // the point the generation gave.
    bool m_bBorderPending = false;
    CComPtr<IXYZ> m_ipBorderRefPt;
    const pravel::symbol::KvFrameMetrics* m_pMetrics = &pravel::symbol::KvFrameMetrics::Fonts();
};
