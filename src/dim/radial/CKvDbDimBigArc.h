// CKvDbDimBigArc, the jogged radius dimension (coclass KvDbDimBigArc): the radius of a large arc whose centre
// lies far away or off the sheet, drawn without reaching the centre. The dimension line starts with one
// terminator at the arc point DimLPt, runs as the first leg to the first bend MidFstPt carrying the text
// (broken around it where the text stands on the leg), jogs to the second bend MidSndPt and ends as the last
// leg at DimRPt near the centre. The true centre CenPt is not drawn; it follows the arc or curve the arc
// point is bound to. The value is that arc's radius, or the radius of curvature of another curve at the
// point. The record is the radial record (IKvDbDimRadImpl.h) followed by the two bends, each the point's own
// record through the stream's filer.
//
// The class is spread over three files: the entity, its value, copy, transform and properties
// (CKvDbDimBigArc.cpp), generation (CKvDbDimBigArcGenerate.cpp), and grips, point setters, Update and the
// edit marks (CKvDbDimBigArcEdit.cpp).
//
// Decisions:
// - A locked value is never recomputed: SetPara, the arc point's setter, Update and a scaling transform
//   leave it (S_FALSE).
// - The value is S_OK wherever a radius was found; where the bound curve runs straight the value, the centre
//   and the jogged line stay as they were (S_FALSE).
// - The value is the radius as it stands on the sheet: the bound object's own radius times the scale of the
//   block that holds it, which the text divides out again.
// - SetPara refuses null points and a text without a style to compare it with before it changes anything;
//   the reference points given to it and to the setters are copied into the dimension's own.
// - Once generated, a first bend given on the arc point itself (no first leg to slide along) is taken as
//   given.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/CKvLinearTexts.h"
#include "src/dim/radial/IKvDbDimRadImpl.h"
#include "src/dim/radial/IKvDbDimRadPropsImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimBigArc.h"

inline constexpr CLSID CLSID_KvDbDimBigArc =
    pravel::com::GuidLiteral("{5744B3D8-69BD-417F-9EA1-9E818DD7C25F}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kBigArcGroupString = 42324;

// The grips: the end of the last leg, the first bend, the second bend.
enum eKvBigArcGrip : LONG {
    kBigArcGripEnd = 1,
    kBigArcGripFstBend = 2,
    kBigArcGripSndBend = 3,
};

// The part numbers of the pieces of the jogged line.
enum eKvBigArcPiece : LONG {
    kBigArcPieceFstLeg = 1,
    kBigArcPieceJog = 2,
    kBigArcPieceLastLeg = 3,
    kBigArcPieceFstLegEnd = 4,
};

// Its own property group holds only the precision and the text frame.
class CKvDbDimBigArc
    : public IKvDbDimIdentityImpl<IKvDbDimRadPropsImpl<IKvDbDimRadImpl<IKvDbDimBigArc>, kBigArcGroupString,
                                                       kKvRadPropPrec, kKvRadPropTxtFrame>,
                                  kDimTypeBigArc, &CLSID_KvDbDimBigArc, kBigArcGroupString>,
      public CKvLinearTexts,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimBigArc, &CLSID_KvDbDimBigArc> {
    using DimBase = IKvDbDimRadImpl<IKvDbDimBigArc>;

public:
    CKvDbDimBigArc();
    ~CKvDbDimBigArc() override;
    CKvDbDimBigArc(const CKvDbDimBigArc&) = delete;
    CKvDbDimBigArc& operator=(const CKvDbDimBigArc&) = delete;

    DECLARE_REGISTRY_RESOURCEID(112)

    KV_DIM_COM_MAP(CKvDbDimBigArc, IKvDbDimBigArc, COM_INTERFACE_ENTRY(IKvDbDimRadBase))

    // Refused when a host object (points, reference points, text entities) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimBigArc and IKvDbDimRadBase.
    HRESULT get_MidFstPt(IXYZ** o_ppPt) override;
    HRESULT put_MidFstPt(IXYZ* i_ipPt) override;
    HRESULT get_MidSndPt(IXYZ** o_ppPt) override;
    HRESULT put_MidSndPt(IXYZ* i_ipPt) override;
    HRESULT SetPara(IKvDbRefPt* i_ipLPt, IXYZ* i_ipMidFstPt, IXYZ* i_ipMidSndPt, IKvDbRefPt* i_ipRPt,
                    IXYZ* i_ipCenPt, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;
    HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) override;
    HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) override;

    // IKvDbDimension.
    HRESULT RegenBaseValue(BSTR* o_pbVal) override;
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override;

    // The class virtuals: the scale of the object the arc point is bound to, the radius of that arc or curve.
    HRESULT GetValueScale(double* o_pdScale) override;
    HRESULT RecalcMeasuredValue() override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT Update(LONG* o_plUpdateState) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;

private:
    XYZ FstBend() const;
    XYZ SndBend() const;
    // The direction of the first leg, from the arc point to the first bend.
    double FstLegAngle() const;
    // The centre, the bends and the end carried along with the arc or curve the arc point is bound to.
    void UpdateFromRefCurve();
    // The note and the alternate text placed about the text point (Generate's last step).
    void PlaceNoteAndAlt(KvLinearGenRun& io_Run, const XYZ& i_L);

    CComPtr<IXYZ> m_ipMidFstPt;
    CComPtr<IXYZ> m_ipMidSndPt;
};
