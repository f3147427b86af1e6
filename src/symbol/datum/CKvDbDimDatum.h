// CKvDbDimDatum, the datum symbol entity (coclass KvDbDimDatum): a datum feature symbol (the datum letter in
// a circle, a square or over a line, joined by a connecting line to a base mark on the feature, a thick base
// line for a given datum or an arrow for an arbitrary one, optionally reached through a leader that ends in a
// horizontal shoulder) or, for DatumAim 1, a datum target symbol (a circle divided by a horizontal line, the
// target size above and the datum reference below, joined by a leader to the target point). Sizes come from
// the referenced datum style with the entity's own overrides (eDatumOverrideKey); the symbol blanks what
// lies under it. It is a proxy-capable entity on the entity base, not a dimension.
//
// Construction makes every member object through the host's factory; when one cannot be made the object is
// not made at all (FinalConstruct fails), so that no operation meets a missing member.
//
// Record (DbDatumData, after DbEntityCommonData): the style reference's record, LocPt through the stream's
// filer, LeadLn (int32), the leader point count (int32) and the points through the filer, UpCaption and
// DownCaption (strings in the stream form), DatumAim, DatumMode (int32), DatumName (string), SymbolAng
// (binary64), BasePt's and StaRefPt's records, PaperScale (binary64), the override map's record. A load
// replaces what the entity held, and only once the whole record was read and checked.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "platform/com/AtlCom.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/idl/IKvDbDimDatum.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/KvSymbolEntity.h"
#include "src/symbol/KvSymbolStandPoints.h"

#include <array>
#include <span>
#include <string>
#include <utility>

inline constexpr unsigned IDR_KVDBDIMDATUM = 137;

// The override keys of the datum symbol and the kind of value each holds.
std::span<const KvOverrideKey> KvDatumOverrideKeys();
// The angle in [0, 2pi).
double KvDatumNormalAngle(double i_dAng);

// The blanking solid of a datum symbol: the outline of its frame (the target circle, the frame circle or
// square, the letter's box over an underline), found among the display data's pieces. E_FAIL for missing
// input or when the pieces hold no frame.
HRESULT BuildDatumBlankingBorder(IKvDispData* i_ipDispData, IXYZ* i_ipRefPt, IKvDbSolid** o_ppSolid);

inline constexpr UINT kDatumCategoryString = 42334;

class CKvDbDimDatum
    : public KvSymbolStandPoints<KvSymbolBlanking<KvSymbolHideFlag<
          KvSymbolEntity<CKvDbDimDatum, IKvDbDimDatum, IKvDatumStyle, QelDbDimDatum, kDatumCategoryString>>>>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimDatum, &CLSID_KvDbDimDatum> {
public:
    CKvDbDimDatum();
    CKvDbDimDatum(const CKvDbDimDatum&) = delete;
    CKvDbDimDatum& operator=(const CKvDbDimDatum&) = delete;

    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMDATUM)

    BEGIN_COM_MAP(CKvDbDimDatum)
    COM_INTERFACE_ENTRY(IKvDbDimDatum)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimDatum)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // IKvDbDimDatum.
    HRESULT get_DatumAim(INT* o_piAim) override;
    HRESULT put_DatumAim(INT i_iAim) override;
    HRESULT get_DatumMode(INT* o_piMode) override;
    HRESULT put_DatumMode(INT i_iMode) override;
    HRESULT get_LeadLn(BOOL* o_pbLead) override;
    HRESULT put_LeadLn(BOOL i_bLead) override;
    HRESULT get_LeadPts(IKvIXYZColl** o_ppPts) override;
    HRESULT put_LeadPts(IKvIXYZColl* i_ipPts) override;
    HRESULT get_DatumName(BSTR* o_pbsName) override;
    HRESULT put_DatumName(BSTR i_bsName) override;
    HRESULT get_LocPt(IXYZ** o_ppPt) override;
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT get_UpCaption(BSTR* o_pbsText) override;
    HRESULT put_UpCaption(BSTR i_bsText) override;
    HRESULT get_DownCaption(BSTR* o_pbsText) override;
    HRESULT put_DownCaption(BSTR i_bsText) override;
    HRESULT get_DatumStyle(IKvDatumStyle** o_ppStyle) override;
    HRESULT put_DatumStyle(IKvDatumStyle* i_ipStyle) override;
    HRESULT get_SymbolAng(double* o_pdAng) override;
    HRESULT put_SymbolAng(double i_dAng) override;
    HRESULT get_BasePt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_BasePt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) override;

    // IKvDbObject.
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    // The common data, then (from another datum symbol) every value through the interface: copies of the
    // leader points, the same style, the relation data of both points, the override map with its objects
    // shared, the display data and the border. S_FALSE after the common data for a source of another kind.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity. Generate builds the target or the feature symbol and its blanking border; Draw paints the
    // border before the pieces.
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    // Find and replace over string 0 (a target's UpCaption, else DatumName) and string 1 (a target's
    // DownCaption); a replacement regenerates.
    HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                     int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) override;
    HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                        int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                        BSTR* o_pbsReplaceContent, LONG* o_plVal) override;
    HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) override;

    // A new copy of the referenced datum style with the overrides applied, owned by the caller: S_OK; S_FALSE
    // and nothing written when the reference holds no datum style. E_INVALIDARG for a null out-pointer.
    virtual HRESULT BuildSelfDatumStyle(IKvDatumStyle** o_ppStyle);
    // Applies the overrides to a copy of the style, in ascending key order.
    HRESULT ApplyDatumOverrideMap(IKvDatumStyle* io_ipStyle) const;

private:
    template <class, class, class, class, UINT, class>
    friend class KvSymbolEntity;
    template <class>
    friend class KvSymbolBlanking;
    template <class>
    friend class KvSymbolStandPoints;
    static constexpr LONG kTxtStyleOverride = kDatumOvrTxtStyle;
    std::array<IKvDbRelation*, 2> BoundMembers() const { return {m_ipStaRefPt, m_ipBasePt}; }
    // The grip stands at the leader's start while LeadLn is set, else at the base point (dragging a
    // target's moves the whole symbol).
    std::pair<IKvDbRefPt*, IKvDbRefPt*> StandPoints() const { return {m_ipStaRefPt, m_ipBasePt}; }
    bool GripsAtStart() const { return m_lLeadLn != 0; }
    bool MovesWholeByOwnGrip() const { return m_iDatumAim == kDatumAimTarget; }

    // The property sheet: after the common groups, the style group (93 style, 83 text height, 84 scale), the
    // point and angle group (65, 94) and the texts (95, or 96 and 97 for a target). A value that does not
    // convert is refused with the symbol unchanged.
    static constexpr LONG kPropStyle = 93;
    static constexpr LONG kOvrTxtHeight = kDatumOvrTxtHeight;
    static constexpr LONG kOvrScale = kDatumOvrScale;
    static bool IsOwnProp(LONG i_lKey);
    std::span<const pravel::symbol::KvSymbolPropGroup> PropGroups() const;
    HRESULT BuildSelfStyle(IKvDatumStyle** o_ppStyle) { return BuildSelfDatumStyle(o_ppStyle); }
    HRESULT GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey);
    HRESULT SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey);

    struct Geometry;
    void GenerateTarget(Geometry& io_G);
    void GenerateFeature(Geometry& io_G);
    // The symbol angle taken from the curve the point is bound to: perpendicular to it, on the side the
    // symbol angle + pi/2 points to. The symbol angle itself when the point is not bound to a curve.
    double AngleFromCurve(IKvDbRefPt* i_ipRef, const XYZ& i_Pt) const;
    void BuildBorder();
    // Whether a datum feature is drawn with its leader.
    bool DrawsLeader() const;
    bool IsTarget() const;

    CComPtr<IXYZ> m_ipLocPt;
    LONG m_lLeadLn = 0;
    CComPtr<IKvIXYZColl> m_ipLeadPts;
    std::u16string m_sUpCaption;
    std::u16string m_sDownCaption;
    INT m_iDatumAim = 0;
    INT m_iDatumMode = 0;
    std::u16string m_sDatumName;
    double m_dSymbolAng = 0.0;
    CComPtr<IKvDbRefPt> m_ipBasePt;
    CComPtr<IKvDbRefPt> m_ipStaRefPt;
};
