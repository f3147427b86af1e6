// CKvDbDimRay, the ray dimension (coclass KvDbDimRay): the distance from DimLPt to DimRPt, shown on a line
// between them with one terminator at DimRPt and the text along the line. Once generated, the two points stay
// on one ray with the location point: a point that is set again is projected onto the ray from the other
// point through LocPt. On the dimension base over the proxy entity base: its record is the dimension's common
// record and the two reference points' own records, then the proxy record.
//
// The class is spread over two files: the entity, its setters, grips and properties (CKvDbDimRay.cpp), and
// generation and drawing (CKvDbDimRayGenerate.cpp).
//
// Decisions:
// - A point set on a generated dimension keeps the binding of the given point when its projection is the
//   given point itself; a point that the projection moves becomes a free point.
// - The measured value is kept while it is locked; the fit deviations of a symmetric tolerance follow the
//   value the text shows, the upper in UpTol and the lower in DownTol.
// - Null out-pointers are refused (E_INVALIDARG); the reader checks every reference point's record and fails
//   with the object unchanged.
// - Stacked note and alternate texts on the line stand across the text angle.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/CKvLinearTexts.h"
#include "src/dim/geom/IKvDbDimPtPairImpl.h"
#include "src/dim/linear/IKvDbDimPrecFrameImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimRay.h"

inline constexpr CLSID CLSID_KvDbDimRay = pravel::com::GuidLiteral("{6C3F45A2-C70A-44F6-949C-9EFFEA7C0333}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kRayCategoryString = 42375;

// The part numbers of the generated pieces.
enum eKvRayDimPiece : LONG {
    kRayPieceDimLine = 1,
    kRayPieceToStart = 2,
    kRayPieceToEnd = 3,
};

// The grips: the two points, the location point.
enum eKvRayDimGrip : LONG {
    kRayGripL = 0,
    kRayGripR = 1,
    kRayGripLoc = 2,
};

class CKvDbDimRay
    : public IKvDbDimIdentityImpl<
          IKvDbDimPrecFrameImpl<
              IKvDbDimPtPairImpl<IKvDbDimensionImpl<IKvDbDimRay, IKvDbEntityToProxyImpl<IKvDbEntity>>>,
              kRayCategoryString>,
          kDimTypeRay, &CLSID_KvDbDimRay, kRayCategoryString>,
      public CKvLinearTexts,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimRay, &CLSID_KvDbDimRay> {
    using DimBase = IKvDbDimPtPairImpl<IKvDbDimensionImpl<IKvDbDimRay, IKvDbEntityToProxyImpl<IKvDbEntity>>>;

public:
    CKvDbDimRay();
    ~CKvDbDimRay() override;
    CKvDbDimRay(const CKvDbDimRay&) = delete;
    CKvDbDimRay& operator=(const CKvDbDimRay&) = delete;

    DECLARE_REGISTRY_RESOURCEID(111)

    KV_DIM_COM_MAP(CKvDbDimRay, IKvDbDimRay)

    // Refused when a host object (points, reference points, text entities) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimRay.
    HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) override { return MovePt(i_ipPt, true); }
    HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) override { return MovePt(i_ipPt, false); }
    HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, LONG i_lDragTxtLoc,
                    double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                    BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override;
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override;

    // The class virtual: the distance of the two points.
    HRESULT RecalcMeasuredValue() override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    // One generation from the points as they are.
    HRESULT GenerateOnce();
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;

private:
    XYZ P1() const;
    XYZ P2() const;
    // The left (right) point takes the given one: a plain copy before the first generation, its projection
    // onto the ray from the other point through LocPt after it.
    HRESULT MovePt(IKvDbRefPt* i_ipPt, bool i_bLeft);
    // The text point the style gives for the current points and location (false without a style).
    bool PlaceAlong(IKvDimStyle* i_ipStyle, const std::u16string& i_Text, XYZ& o_Pt);

    double m_dRayAngle = 0.0;
};
