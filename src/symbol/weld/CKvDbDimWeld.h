// CKvDbDimWeld, the weld symbol entity (coclass KvDbDimWeld, the host's McfDbDimWeld): a leader from its
// start reference point through its points to a horizontal reference line that carries the weld symbol of
// the head weld record, the referenced weld style with the entity's own overrides (BuildSelfWeldStyle gives
// a style copy with them applied), and the hide byte. It is a proxy-capable entity on the entity base, not a
// dimension.
//
// Construction makes every member object through the host's factory; when one cannot be made the object is
// not made at all (FinalConstruct fails), so that no operation meets a missing member.
//
// Generation draws the leader from the start point (with its terminator, and the extension line when the
// start point is bound beyond the end of a straight line) and lays the head record's symbol out along a
// reference line at the last leader point (LayoutWeldSymbols): running to the right, or to the left when the
// leader ends to the left, with its texts reading from left to right in both directions.
//
// Record (DbWeldData, after DbEntityCommonData): the leader point count (int32) and the points through the
// stream's filer, StaRefPt's and the style reference's records, the weld record count (int32) and the
// records, PaperScale (binary64), the override map's record. A load replaces what the entity held, and only
// once the whole record was read and checked.
//
// The drawers turn one symbol code of a weld record into host lines, arcs and circles at an origin on the
// reference line, in the symbol's local frame, standing above the line (side 0) or reflected below it (any
// other side), and append them to SymbolPieces; codes outside a drawer's range make nothing.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "platform/com/AtlCom.h"
#include "platform/com/CString.h"
#include "platform/com/SafeArray.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/idl/IKvDbDimWeld.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/KvFrameMetrics.h"
#include "src/symbol/KvSymbolEntity.h"
#include "src/symbol/weld/KvWeldLayout.h"
#include "src/symbol/weld/KvWeldShapes.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

inline constexpr unsigned IDR_KVDBDIMWELD = 135;

// The override keys of the weld symbol and the kind of value each holds.
std::span<const KvOverrideKey> KvWeldOverrideKeys();

inline constexpr UINT kWeldCategoryString = 42378;

class CKvDbDimWeld
    : public KvSymbolHideFlag<
          KvSymbolEntity<CKvDbDimWeld, IKvDbDimWeld, IKvWeldStyle, QelDbDimWeld, kWeldCategoryString>>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimWeld, &CLSID_KvDbDimWeld> {
public:
    CKvDbDimWeld();
    ~CKvDbDimWeld() override;
    CKvDbDimWeld(const CKvDbDimWeld&) = delete;
    CKvDbDimWeld& operator=(const CKvDbDimWeld&) = delete;

    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMWELD)

    BEGIN_COM_MAP(CKvDbDimWeld)
    COM_INTERFACE_ENTRY(IKvDbDimWeld)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimWeld)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // IKvDbDimWeld.
    HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) override;
    HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) override;
    HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_WeldStyle(IKvWeldStyle** o_ppStyle) override;
    HRESULT put_WeldStyle(IKvWeldStyle* i_ipStyle) override;
    HRESULT get_Welds(IKvWeldColl** o_ppWelds) override;
    HRESULT put_Welds(IKvWeldColl* i_ipWelds) override;

    // IKvDbObject.
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    // The attribute and display data's checks, then the start point's: S_FALSE when it is bound to an
    // object that no longer exists.
    HRESULT AssertValid() override;
    // The style reference, the start point and the text style of override key 1, in this order: the first
    // that has the modified status gives it to the entity; when none has it the entity records that nothing
    // was deduced.

    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    // The common data, then (from another weld symbol) copies of the leader points, the same style, the
    // start point's relation data, clones of the records, the override map, the paper scale and the display
    // data. S_FALSE after the common data for a source of another kind; from itself nothing changes.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    // IKvDbEntity. Trans moves the leader points and the start point, scales the symbol with a scaling
    // matrix (override key 4 becomes the matrix's scale times the style copy's Scale) and generates again.
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    // Grip 0 the start point (dragging it moves the whole symbol), 1 to 3 the first three leader points
    // (dragging one moves it and every later point).
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    // Find and replace over the head record's thirteen texts in weld text index order; a replacement is
    // written into the record and the symbol is generated again.
    HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                     int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) override;
    HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                        int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                        BSTR* o_pbsReplaceContent, LONG* o_plVal) override;
    HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) override;
    // The generated pieces, by layer where the symbol is by block; nothing written when there are none.
    HRESULT Explode(IKvDbEntColl** o_ppColl) override;

    // Lays the head record's symbol out in its local frame (origin at the start of the reference line,
    // running to +x for direction 0 and to -x for direction 1) into SymbolPieces, and registers each text it
    // makes under its weld text index.
    void LayoutWeldSymbols(int i_iDirection);
    // The thirteen texts of the head record in weld text index order (none without a record).
    void RebuildFindTextList();
    // Writes the text into the record's text of the weld text index (nothing for another index).
    static void SetWeldText(IKvWeld* io_ipWeld, int i_iIndex, std::u16string_view i_sText);
    // Texts are measured through this seam (null: the fonts themselves).
    void UseMetrics(const pravel::symbol::KvFrameMetrics* i_pMetrics);

    // A new copy of the referenced style (a new default weld style when the reference refers to nothing)
    // with the overrides applied, owned by the caller: S_OK whenever a style is handed out; S_FALSE and null
    // when the entity has no style reference; E_INVALIDARG for a null out-pointer.
    virtual HRESULT BuildSelfWeldStyle(IKvWeldStyle** o_ppStyle);
    // Applies the overrides to a copy of the style, in ascending key order.
    HRESULT ApplyWeldOverrideMap(IKvWeldStyle* io_ipStyle) const;

    // The drawers: basic kinds 0 to 15 (15 none), special kinds 16 to 20, auxiliary kinds 0 to 6.
    void DrawWeldBasicSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide);
    void DrawWeldSpecialSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide);
    void DrawWeldAuxiliarySymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide);

    // For the layout and tests.
    IKvDbEntColl* SymbolPieces() const { return m_ipSymbolPieces; }
    const std::map<int, CComPtr<IKvDbText>>& FindTextObjs() const { return m_FindTextObjs; }
    // The list of RebuildFindTextList, made from its texts when first asked for.
    SAFEARRAY* FindTextList() const;
    double PaperScale() const { return m_dPaperScale; }

private:
    template <class, class, class, class, UINT, class>
    friend class KvSymbolEntity;
    static constexpr LONG kTxtStyleOverride = kWeldOvrTxtStyle;
    std::array<IKvDbRelation*, 1> BoundMembers() const { return {m_ipStaRefPt}; }

    // The style group (91 style, 83 text height, 84 scale) and the start point (92).
    static constexpr LONG kPropStyle = 91;
    static constexpr LONG kOvrTxtHeight = kWeldOvrTxtHeight;
    static constexpr LONG kOvrScale = kWeldOvrScale;
    static bool IsOwnProp(LONG i_lKey);
    std::span<const pravel::symbol::KvSymbolPropGroup> PropGroups() const;
    HRESULT BuildSelfStyle(IKvWeldStyle** o_ppStyle) { return BuildSelfWeldStyle(o_ppStyle); }
    HRESULT GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey);
    HRESULT SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey);

    // What the drawings of one layout share, made at its first drawing: the style copy's symbol size and
    // the pen in the symbol colour, and pi from the host once a piece is drawn between two angles. A drawer
    // called alone makes its own from a style copy of its own; a kit given the layout's copy takes an
    // identity on it for every drawing, as the copy each drawing once made took one (see TakeStyleCopyId).
    struct KvShapeKit {
        IKvWeldStyle* ipStyle = nullptr;
        bool bCopyTakesId = false;
        bool bMade = false;
        bool bUsable = false;
        double dSize = 0.0;
        double dPi = 0.0;
        // Whether pi was asked for, and whether the host gave it.
        bool bPiAsked = false;
        bool bPiGiven = false;
        std::optional<pravel::symbol::CKvSymbolPen> pen;
    };
    void DrawWeldBasicSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit);
    void DrawWeldSpecialSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit);
    void DrawWeldAuxiliarySymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit);
    // The pieces of the shape at the origin, in symbol height units, reflected in the horizontal line
    // through the origin when asked, appended to SymbolPieces.
    void DrawWeldShape(std::span<const pravel::symbol::KvWeldPiece> i_Shape, IXYZ* i_ipOrigin, bool i_bMirror,
                       KvShapeKit& io_Kit);
    // The layout of LayoutWeldSymbols from the style copy and the head record's values it is given (it
    // draws nothing without either).
    void LayoutWeldSymbolsWith(int i_iDirection, IKvWeldStyle* i_ipStyle,
                               const pravel::symbol::KvWeldValues* i_pValues);
    // Whether a style copy takes an identity: the copy of a referenced style is a registered clone, the
    // default style made without one is not.
    bool StyleCopyTakesId() const;
    // Registers the copy again under a fresh identity, for a style copy that is no longer made: the objects
    // registered after the symbol keep the identities (and the records the ids) they always had.
    static void TakeStyleCopyId(IKvWeldStyle* io_ipCopy);
    // Takes the values' texts for the find list (none without a record); the list itself waits for
    // FindTextList.
    void KeepFindTexts(pravel::symbol::KvWeldValues* io_pValues);
    // The flag's pennant as a solid with the pen's attributes, appended to SymbolPieces.
    void AddWeldPennant(const pravel::symbol::CKvSymbolPen& i_Pen, double i_dTipX, double i_dS);
    // The head record, or null.
    CComPtr<IKvWeld> HeadWeld() const;
    // The texts of the list (empty without one).
    std::vector<CString> FindTexts() const;
    // Marks the last layout as holding a piece (an arc, a circle or a solid) that moving by nothing would
    // still change, since its move computes its shape again.
    void KeepsMovedShape() { m_bOnlyFixedPieces = false; }

    CComPtr<IKvIXYZColl> m_ipLeaderPts;
    CComPtr<IKvDbRefPt> m_ipStaRefPt;
    CComPtr<IKvWeldColl> m_ipWelds;
    CComPtr<IKvDbEntColl> m_ipSymbolPieces;
    // Whether every piece of the last layout is a line or a text, which a move by nothing leaves as it is:
    // their coordinates are laid out without negative zeros, the one thing such a move would change.
    bool m_bOnlyFixedPieces = true;
    std::map<int, CComPtr<IKvDbText>> m_FindTextObjs;
    // The texts of the find list kept by the last generation (m_nFindTexts of them), and the list made
    // from them when first asked for: a symbol that nobody searches makes none.
    std::array<std::u16string, pravel::symbol::kWeldTextCount> m_FindTextSource;
    std::size_t m_nFindTexts = 0;
    mutable bool m_bFindListDue = false;
    mutable SAFEARRAY* m_psaFindTextList = nullptr;
    const pravel::symbol::KvFrameMetrics* m_pMetrics = &pravel::symbol::KvFrameMetrics::Fonts();
};
