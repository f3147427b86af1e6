// CKvDbDimChamfer, the chamfer dimension (coclass KvDbDimChamfer): one leg from a start point on the chamfer
// edge (SPt) to the end point, a horizontal or vertical shoulder at the end point and one text, the size in
// the 45-degree notation ("C" and the size) or as size, "%x", angle and "%d" (the markup of the
// multiplication and degree signs), typed or automatic. The record is the leader part of the family template
// (IKvDbDimLeaderImpl.h) on the proxy entity base, then the angle (f64) and the notation mode (i16).
//
// The class is spread over two files: the entity, its interface, text, copy and record
// (CKvDbDimChamfer.cpp), and generation, the text point's setter and the grips (CKvDbDimChamferEdit.cpp).
//
// Decisions:
// - The automatic text and SetPara's test of a typed text decide the "C" notation alike: mode 1 and an angle
//   within the host's distance tolerance of 45.
// - SetPara refuses a missing point or text and a value that is not finite before it changes anything; it
//   puts the three points on the end point and stores the leader flag as 1 for any value but 0.
// - Moving the text point of a generated chamfer moves the end point along the leg as drawn (from the start
//   to the end point) to the guide line through the text point along the old shoulder's direction; parallel
//   lines keep the end point.
// - The end-point grip slides on the line through the start and the end point as they stand at each drag.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimLeaderImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimChamfer.h"

inline constexpr CLSID CLSID_KvDbDimChamfer =
    pravel::com::GuidLiteral("{86E4FACF-EC82-45C2-8C00-C6A37E4E1C77}");
// The Mirrol caption of the class's category.
inline constexpr UINT kChamferCategoryString = 42327;

// The grips: the start point, the end point, the text point.
enum eKvChamferGrip : LONG {
    kChamferGripStart = 0,
    kChamferGripEnd = 1,
    kChamferGripLoc = 2,
};

// The part numbers of the leg and the shoulder.
enum eKvChamferPiece : LONG {
    kChamferPieceLeg = 1,
    kChamferPieceShoulder = 2,
};

class CKvDbDimChamfer : public IKvDbDimIdentityImpl<IKvDbDimLeaderImpl<IKvDbDimChamfer>, kDimTypeChamfer,
                                                    &CLSID_KvDbDimChamfer, kChamferCategoryString>,
                        public CComObjectRootEx<CComSingleThreadModel>,
                        public CComCoClass<CKvDbDimChamfer, &CLSID_KvDbDimChamfer> {
    using Base = IKvDbDimLeaderImpl<IKvDbDimChamfer>;

public:
    CKvDbDimChamfer();
    ~CKvDbDimChamfer() override;
    CKvDbDimChamfer(const CKvDbDimChamfer&) = delete;
    CKvDbDimChamfer& operator=(const CKvDbDimChamfer&) = delete;

    DECLARE_REGISTRY_RESOURCEID(121)

    KV_DIM_COM_MAP(CKvDbDimChamfer, IKvDbDimChamfer)

    // Refused when a host object (points, reference point) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimChamfer.
    HRESULT get_Angle(double* o_pdAngle) override;
    HRESULT put_Angle(double i_dAngle) override;
    HRESULT get_Chamfer45Mode(SHORT* o_psMode) override;
    HRESULT put_Chamfer45Mode(SHORT i_sMode) override;
    HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, double i_dVal, double i_dAng,
                    BSTR i_bsText, IKvDimStyle* i_ipStyle, BOOL i_bLeadLn, SHORT i_iChamfer45Mode) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenText(BSTR* o_pbsText) override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;

private:
    // The automatic text in the working style: "C" and the size, or size "%x" angle "%d".
    CString AutoText(IKvDimStyle* i_ipStyle);
    bool IsCNotation() const;

    double m_dAngle = 0.0;
    SHORT m_sChamfer45Mode = 0;
};
