// CKvDbDimLinear, the linear dimension (coclass KvDbDimLinear): the distance between two derive points,
// measured across two extension lines and shown on a dimension line (horizontal, vertical, aligned or
// rotated) with terminators and up to three texts (the dimension text, a note and the alternate-unit value),
// each in a text entity of its own that Generate fills and reuses. On the linear base over the native entity
// base; its record is the linear base's and nothing more.
//
// The class is spread over several files: the entity and its setters (CKvDbDimLinear.cpp), generation and
// text placement (CKvDbDimLinearGenerate.cpp, CKvDbDimLinearTextGroup.cpp), the line pieces, lead line,
// extension lines and frame (CKvDbDimLinearLines.cpp), drawing with its edit marks (CKvDbDimLinearDraw.cpp),
// transforms and Update (CKvDbDimLinearTrans.cpp), grips and properties (CKvDbDimLinearGrips.cpp).
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/math/XYZ.h"
#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/CKvLinearTexts.h"
#include "src/dim/linear/IKvDbDimLinearImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbText.h"

#include <string>

inline constexpr CLSID CLSID_KvDbDimLinear =
    pravel::com::GuidLiteral("{1DA848B5-8C84-4C11-80D6-45CF9B26AA48}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kLinearCategoryString = 42364;

// The part numbers of the generated pieces (InnerPathCode under KV_INNERPATH).
enum eKvLinearDimPiece : LONG {
    kLinPieceDimLine = 1,
    kLinPieceDimLineLeft = 2,
    kLinPieceDimLineRight = 3,
    kLinPieceBorderLeft = 4,
    kLinPieceBorderRight = 5,
    kLinPieceShoulderLeft = 6,
    kLinPieceShoulderRight = 7,
    kLinPieceLeadLine = 8,
    kLinPieceLeadShoulder = 9,
};

// The state of one Generate run, shared by its steps.
struct KvLinearGenRun;

class CKvDbDimLinear
    : public IKvDbDimIdentityImpl<IKvDbDimLinearImpl<IKvDbDimLinear, IKvDbEntityImpl<IKvDbEntity>>,
                                  kDimTypeLinear, &CLSID_KvDbDimLinear, kLinearCategoryString>,
      public CKvLinearTexts,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimLinear, &CLSID_KvDbDimLinear> {
public:
    CKvDbDimLinear() = default;
    ~CKvDbDimLinear() override = default;
    CKvDbDimLinear(const CKvDbDimLinear&) = delete;
    CKvDbDimLinear& operator=(const CKvDbDimLinear&) = delete;

    DECLARE_REGISTRY_RESOURCEID(104)

    KV_DIM_COM_MAP(CKvDbDimLinear, IKvDbDimLinear, COM_INTERFACE_ENTRY(IKvDbDimLinearBase))

    // Refused when a host object (points, reference points, text entities) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimLinear.
    HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, double i_dBLAng,
                    double i_dDLAng, int i_iDragTxtLoc, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimension.
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override;

    // IKvDbObject.
    HRESULT Update(LONG* o_plUpdateState) override;
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override;
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override;
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    // One generation from the points as they are.
    HRESULT GenerateOnce();
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;

private:
    // Generation steps (one run's state in KvLinearGenRun).
    void PlaceMainText(KvLinearGenRun& io_Run);
    void PlaceDimTxtGroupAligned(KvLinearGenRun& io_Run, SHORT i_sVPos);
    void PlaceDimTxtGroupHorizontal(KvLinearGenRun& io_Run, SHORT i_sVPos);
    void GenDimLinePieces(KvLinearGenRun& io_Run);
    void GenLeadLine(KvLinearGenRun& io_Run);
    void GenBorderLinesAndFrame(KvLinearGenRun& io_Run);
    // A host line from A to B with the attribute data, tagged with the part number (0: untagged), appended.
    void AddLine(KvLinearGenRun& io_Run, const XYZ& i_A, const XYZ& i_B, LONG i_lCode);
    void AddPiece(IUnknown* i_ipPiece);
    // Follows the derive points after the geometry they are bound to moved (the first step of Update).
    void FollowDerivePts();
};
