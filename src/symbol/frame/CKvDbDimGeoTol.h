// CKvDbDimGeoTol, the geometric tolerance (feature control) frame entity (coclass KvDbDimGeoTol, the host's
// DoDbDimGeoTol): a leader from its start reference point through its bend points to a frame of rows, the
// notes above and below, the all-round and gravity-direction marks, the referenced frame style with the
// entity's own overrides (a style copy with them applied is SelfGeoTolStyle), and the blanking border. It is
// an entity on the entity base, not a dimension.
//
// Construction makes every member object through the host's factory; when one cannot be made the object is
// not made at all (FinalConstruct fails), so that no operation meets a missing member.
//
// Record (DbGeoTolData, after DbEntityCommonData): the leader point count (int32) and the points through the
// stream's filer, Direction (int16), TopNote and BottomNote (strings in the stream form), AllRoundSymbol
// (byte), the style reference's, StaRefPt's records, IsDrawGDir (int32), GDirLocPt's record, the row count
// (int32) and the rows' records, PaperScale (binary64), the override map's record. A load replaces what the
// entity held, and only once the whole record was read and checked.
#pragma once

#include "host/idl/IKvDataHost.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/StyleRef.h"
#include "platform/com/AtlCom.h"
#include "platform/com/SafeArray.h"
#include "src/entity/IKvDbEntityImpl.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/KvFrameMetrics.h"
#include "src/symbol/KvSymbolEntity.h"
#include "src/symbol/frame/CKvFrameBuilder.h"
#include "src/symbol/frame/KvCellTextMemo.h"
#include "src/symbol/frame/KvFrameRowBorder.h"

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

inline constexpr unsigned IDR_KVDBDIMGEOTOL = 132;

// The override keys of the frame and the kind of value each holds.
std::span<const KvOverrideKey> KvGeoTolOverrideKeys();

inline constexpr UINT kGeoTolCategoryString = 42354;

class CKvDbDimGeoTol
    : public KvSymbolBlanking<
          KvSymbolHideFlag<KvSymbolEntity<CKvDbDimGeoTol, IKvDbDimGeoTol, IKvGeoTolStyle, QelDbDimGeoTol,
                                          kGeoTolCategoryString, IKvDbEntityImpl<IKvDbEntity>>>>,
      public IDispatchImpl<IKvDataHost>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimGeoTol, &CLSID_KvDbDimGeoTol> {
public:
    CKvDbDimGeoTol();
    CKvDbDimGeoTol(const CKvDbDimGeoTol&) = delete;
    CKvDbDimGeoTol& operator=(const CKvDbDimGeoTol&) = delete;

    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMGEOTOL)

    BEGIN_COM_MAP(CKvDbDimGeoTol)
    COM_INTERFACE_ENTRY(IKvDbDimGeoTol)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY(IKvDataHost)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimGeoTol)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // IKvDbDimGeoTol.
    HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) override;
    HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) override;
    HRESULT get_Direction(SHORT* o_psDirection) override;
    HRESULT put_Direction(SHORT i_sDirection) override;
    HRESULT get_Row(ULONG* o_pulRows) override;
    HRESULT get_TopNote(BSTR* o_pbsNote) override;
    HRESULT put_TopNote(BSTR i_bsNote) override;
    HRESULT get_BottomNote(BSTR* o_pbsNote) override;
    HRESULT put_BottomNote(BSTR i_bsNote) override;
    HRESULT get_GeoTolStyle(IKvGeoTolStyle** o_ppStyle) override;
    HRESULT put_GeoTolStyle(IKvGeoTolStyle* i_ipStyle) override;
    HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_GeoTols(IKvGeoTolColl** o_ppRows) override;
    HRESULT put_GeoTols(IKvGeoTolColl* i_ipRows) override;
    HRESULT get_AllRoundSymbol(VARIANT_BOOL* o_pvbAllRound) override;
    HRESULT put_AllRoundSymbol(VARIANT_BOOL i_vbAllRound) override;
    HRESULT get_IsDrawGDir(VARIANT_BOOL* o_pvbDraw) override;
    HRESULT put_IsDrawGDir(VARIANT_BOOL i_vbDraw) override;
    HRESULT get_GDirLocPt(IKvDbRefPt** o_ppPt) override;
    HRESULT put_GDirLocPt(IKvDbRefPt* i_ipPt) override;
    HRESULT get_SelfGeoTolStyle(IKvGeoTolStyle** o_ppStyle) override;

    // IKvDbObject.
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT ClearStatus(LONG i_lStatus) override;
    HRESULT AssertValid() override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    // The common data, then (from another frame) every value of the frame through the interfaces: copies of
    // the leader points and the rows, the same style, the override map with its objects shared, the display
    // data and the border. S_FALSE after the common data for a source that is no frame.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity. Generate builds the leader, the extension line, the all-round circle, the frame placed at
    // the leader's end, the gravity mark and the blanking border; Draw paints the border before the pieces.
    HRESULT Generate() override;
    HRESULT Regenerate(IKvGiDevice* i_ipDevice) override;
    // The display data; its pieces are then the caller's to change, so no text of them is taken again.
    HRESULT GetDispData(IKvDispData** o_ppDispData) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    // The piece that carries the part number as a curve: S_OK, or S_FALSE and null when no piece does.
    HRESULT GetInnerObj(SAFEARRAY* i_pPara, IGeCurve** o_ppCur) override;
    // Grips: 0 the arrow tip (the whole frame moves), 1 the gravity mark, 2 to 4 the first three leader
    // points (the points after the dragged one move with it). Unknown ids are refused.
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    // Find and replace over the notes and the cells (the find list); a replacement is written back into the
    // row or note it came from and the frame is generated again.
    HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                     int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) override;
    HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                        int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsFindContent,
                        BSTR* o_pbsReplaceContent, LONG* o_plVal) override;
    HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) override;

    // IKvDataHost: the generated pieces, one by one.
    HRESULT EmitDisplayData(IKvDisplayDataSink* i_ipSink) override;

    // Rebuilds the display data from the pieces of the last frame block alone, placed at the last leader
    // point (turned by a quarter turn for Direction 1).
    virtual HRESULT TransFrameBlock();

    // The frame block in frame coordinates (FramePieces, the cell index and the font names); 0 by 0 with no
    // rows.
    pravel::symbol::KvFrameBlock BuildFrameBlock(IKvGeoTolStyle* i_ipStyle);
    // The gravity-direction mark at the point: an outlined arrow pointing down and the letter "G" below.
    void DrawGravitySymbol(IKvGeoTolStyle* i_ipStyle, const XYZ& i_Pt);
    // A point far right of the box, at the height of the leader's end (or of the box without leader points).
    XYZ GetBlankingRefPoint();
    // The measuring of the frame's texts (the fonts' own unless a test gives other metrics).
    void UseMetrics(const pravel::symbol::KvFrameMetrics* i_pMetrics);

    // Applies the overrides to a copy of the style, in ascending key order.
    HRESULT ApplyGeoTolOverrideMap(IKvGeoTolStyle* io_ipStyle) const;

    // For the frame builders and tests (the pieces and cell texts handed out are not taken again).
    const std::u16string& SymbolFontName() const { return m_sSymbolFontName; }
    IKvDbEntColl* FramePieces() const {
        m_CellMemo.Forget();
        return m_ipFramePieces;
    }
    const std::u16string& SymbolShapeFontName() const { return m_sSymbolShapeFontName; }
    const pravel::symbol::KvCellTextIndex& CellTextIndex() const {
        m_CellMemo.Forget();
        return m_CellTextIndex;
    }
    pravel::symbol::KvFrameBlock FrameBlock() const { return m_FrameBlock; }
    const pravel::symbol::KvCellTextMemo& CellMemo() const { return m_CellMemo; }

private:
    using FrameBase = KvSymbolBlanking<
        KvSymbolHideFlag<KvSymbolEntity<CKvDbDimGeoTol, IKvDbDimGeoTol, IKvGeoTolStyle, QelDbDimGeoTol,
                                        kGeoTolCategoryString, IKvDbEntityImpl<IKvDbEntity>>>>;
    template <class, class, class, class, UINT, class>
    friend class KvSymbolEntity;
    template <class>
    friend class KvSymbolBlanking;
    static constexpr LONG kTxtStyleOverride = kGeoTolOvrTxtStyle;
    std::array<IKvDbRelation*, 2> BoundMembers() const { return {m_ipStaRefPt, m_ipGDirLocPt}; }

    // The property sheet: after the common group, the style group (104 style, 83 text height, 84 scale),
    // the start point (105) and the notes and direction (106, 107, 108). A value that does not convert is
    // refused with the frame unchanged.
    static constexpr LONG kPropStyle = 104;
    static constexpr LONG kOvrTxtHeight = kGeoTolOvrTxtHeight;
    static constexpr LONG kOvrScale = kGeoTolOvrScale;
    static bool IsOwnProp(LONG i_lKey);
    std::span<const pravel::symbol::KvSymbolPropGroup> PropGroups() const;
    HRESULT BuildSelfStyle(IKvGeoTolStyle** o_ppStyle) { return get_SelfGeoTolStyle(o_ppStyle); }
    HRESULT GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey);
    HRESULT SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey);

    // The matrix that places the frame block at the leader's end: for Direction 0 the middle of its left
    // edge on the last point (or its right end there when the last segment does not run right), for any
    // other Direction turned a quarter turn to run upward. S_FALSE, no matrix, with fewer than two leader
    // points.
    HRESULT FrameMatrix(const pravel::symbol::KvFrameBlock& i_Block, IMatrix** o_ppMat);
    // The same with the leader points read already.
    HRESULT FrameMatrix(const pravel::symbol::KvFrameBlock& i_Block, const std::vector<XYZ>& i_Pts,
                        IMatrix** o_ppMat);
    // The frame block as BuildFrameBlock makes it, taking the cell texts of the memo where they are
    // unchanged.
    pravel::symbol::KvFrameBlock BuildFrameBlock(IKvGeoTolStyle* i_ipStyle,
                                                 pravel::symbol::KvCellTextMemo* io_pMemo);
    // Places the frame block's pieces by the matrix (the texts taken from the memo stand placed already) and
    // shows them.
    HRESULT PlaceFrameBlock(IMatrix* i_ipMat);
    // The inverse of the last placement, made now; null (S_OK) when the block was not placed.
    HRESULT FrameUnplace(IMatrix** o_ppInverse) const;
    void BuildBorder();
    // GetBlankingRefPoint and BuildBorder with the leader points read already; the border of a generation
    // that placed its frame block by the matrix given.
    XYZ GetBlankingRefPoint(const std::vector<XYZ>& i_Pts);
    void BuildBorder(const std::vector<XYZ>& i_Pts, IMatrix* i_ipPlaced);
    // The border of a frame block whose lines, placed by the matrix, form one row of cells and are all the
    // shown pieces besides its texts; false, nothing made, for any other.
    bool BuildRowBorder(IMatrix* i_ipPlaced, const XYZ& i_Outside);
    std::vector<CComPtr<IKvGeoTol>> Rows() const;
    std::vector<pravel::symbol::KvFindEntry> FindEntries() const;
    void WriteBackFound(int i_iEntry, int i_iPart, const CString& i_sText);
    HRESULT PutPoint(IKvDbRefPt* i_ipOwn, IKvDbRefPt* i_ipGiven);

    CComPtr<IKvIXYZColl> m_ipLeaderPts;
    SHORT m_sDirection = 0;
    std::u16string m_sTopNote;
    std::u16string m_sBottomNote;
    BYTE m_byAllRoundSymbol = 0;
    CComPtr<IKvDbRefPt> m_ipStaRefPt;
    LONG m_lIsDrawGDir = 0;
    CComPtr<IKvDbRefPt> m_ipGDirLocPt;
    std::u16string m_sSymbolFontName = u"RIROR";
    std::u16string m_sSymbolShapeFontName;
    CComPtr<IKvGeoTolColl> m_ipGeoTols;
    CComPtr<IKvDbEntColl> m_ipFramePieces;
    pravel::symbol::KvCellTextIndex m_CellTextIndex;
    pravel::symbol::KvFrameBlock m_FrameBlock;
    // The last placement of the frame block (no other holder changes it).
    CComPtr<IMatrix> m_ipFramePlace;
    // The lines of the last frame block in frame coordinates, in the order of its pieces.
    std::vector<pravel::symbol::KvFrameLine> m_FrameLines;
    // The number of the last frame block's pieces that are texts (every other piece is one of its lines).
    std::size_t m_nFrameTexts = 0;
    const pravel::symbol::KvFrameMetrics* m_pMetrics = &pravel::symbol::KvFrameMetrics::Fonts();
    // The texts of the last generation, for the next one from the same inputs.
    mutable pravel::symbol::KvCellTextMemo m_CellMemo;
};
