// CKvDbDimDia, the diameter dimension (coclass KvDbDimDia): the distance between the two ends DimLPt and
// DimRPt of a line through the centre of a circle or arc, shown after the diameter sign ("%c"), a terminator
// at each end (inside, or outside when the text or the terminators do not fit), the text inside breaking the
// line or outside beyond either end (horizontal text on a shoulder), the note and the alternate-unit value
// stacked with it and the line broken around the whole stack, an optional lead line from the centre to the
// text and a frame. Its point setters and grips turn it about the centre with its length kept. On the
// dimension base over the native entity base: its record is the dimension's common record, then the two
// reference points' own records; DragTxtLoc is not kept in it.
//
// The class is spread over three files: the entity, its value, copy, transform, relations, record and
// properties (CKvDbDimDia.cpp), generation with the text stacking (CKvDbDimDiaGenerate.cpp), and grips,
// setters, Update and the edit marks (CKvDbDimDiaEdit.cpp).
//
// Decisions:
// - SetPara checks its points and, for a given text, that the value can be formatted before it changes
//   anything: a refused call leaves the dimension as it was. A given text is the user's when it differs from
//   the base value the dimension would show (the value divided by its value scale).
// - Null out-pointers are refused with E_INVALIDARG; a null DimRPt is answered S_FALSE.
// - The setters and grips size the diameter from its points (|L - R| / 2), never from Value, and each
//   reference point keeps its own parameter tags. A point bound through a block insertion takes its parameter
//   in the block's coordinates.
// - The lead line runs from the centre towards the text: its shoulder points away from the centre on the
//   text's side. A text on the line's left with the segment test's "beyond" answer draws the line to R.
// - The break points of a horizontal stack are found along the direction from L to R.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/CKvLinearTexts.h"
#include "src/dim/geom/IKvDbDimPtPairImpl.h"
#include "src/dim/radial/IKvDbDimRadPropsImpl.h"
#include "src/dim/radial/KvRadGenSteps.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimDia.h"

inline constexpr CLSID CLSID_KvDbDimDia = pravel::com::GuidLiteral("{F391CB78-240A-4FBD-9E3F-4F19572391FC}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kDiameterGroupString = 42349;

// The grips: the two ends, the location point.
enum eKvDiaDimGrip : LONG {
    kDiaGripL = 0,
    kDiaGripR = 1,
    kDiaGripLoc = 2,
};

class CKvDbDimDia : public IKvDbDimIdentityImpl<
                        IKvDbDimRadPropsImpl<
                            IKvDbDimPtPairImpl<IKvDbDimensionImpl<IKvDbDimDia, IKvDbEntityImpl<IKvDbEntity>>>,
                            kDiameterGroupString>,
                        kDimTypeDia, &CLSID_KvDbDimDia, kDiameterGroupString>,
                    public CKvLinearTexts,
                    public CComObjectRootEx<CComSingleThreadModel>,
                    public CComCoClass<CKvDbDimDia, &CLSID_KvDbDimDia> {
    using DimBase = IKvDbDimPtPairImpl<IKvDbDimensionImpl<IKvDbDimDia, IKvDbEntityImpl<IKvDbEntity>>>;

public:
    CKvDbDimDia();
    ~CKvDbDimDia() override;
    CKvDbDimDia(const CKvDbDimDia&) = delete;
    CKvDbDimDia& operator=(const CKvDbDimDia&) = delete;

    DECLARE_REGISTRY_RESOURCEID(108)

    KV_DIM_COM_MAP(CKvDbDimDia, IKvDbDimDia)

    // Refused when a host object (points, reference points, text entities) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimDia.
    HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) override;
    HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) override;
    HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, LONG i_lDragTxtLoc,
                    double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                    BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override { return RegenFittedBaseValue(o_pbVal); }

    // The class virtual: the distance of the two ends.
    HRESULT RecalcMeasuredValue() override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT Update(LONG* o_plUpdateState) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;

private:
    // The opening of Generate that the radius and the diameter share reads the dimension's members.
    friend struct pravel::dim::KvRadGenOpen;

    XYZ LPt(bool i_bUpdate = true) const;
    XYZ RPt(bool i_bUpdate = true) const;
    // The text point for the ends given, placed with the drag state of the dimension.
    void PlaceTextOn(IKvDimStyle* i_ipStyle, const XYZ& i_L, const XYZ& i_R);
    // Both ends moved to L' and R' about the centre C (each keeping its own tags).
    void MoveEnds(const XYZ& i_L, const XYZ& i_R, const XYZ& i_C);
    // A point setter of a generated dimension: the diameter turned towards the given point's direction, with
    // LocPt at its signed distance from the centre.
    void TurnTowards(IKvDbRefPt* i_ipPt);
    // The lead line from the centre to the text (Generate's step when the dimension has one).
    void AddLeadLine(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, double i_dNoteW);
    // The texts stacked about the text point, with the break points moved around a stack.
    void PlaceExtraTextsAligned(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R);
    void PlaceExtraTextsHorizontal(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R);
};
