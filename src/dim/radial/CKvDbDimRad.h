// CKvDbDimRad, the radius dimension (coclass KvDbDimRad): the distance from the centre CenPt of a circle or
// arc to the arc point DimLPt, shown with the prefix "R" on a line from the arc point to DimRPt (the centre,
// or a point LocPtDist beyond the location point when the text is pulled away), one terminator at the arc
// point and up to three texts (the dimension text, the note and the alternate units apart) along the line,
// beyond the arc point or horizontal on a shoulder. It follows the circle, arc or curve the arc point is
// bound to, is edited by three grips (the arc point turned about the centre, the centre, the location) and
// carries the radial record (IKvDbDimRadImpl.h) and nothing of its own.
//
// The class is spread over three files: the entity, its value, text, copy, transform and properties
// (CKvDbDimRad.cpp), generation (CKvDbDimRadGenerate.cpp), and grips, setters, Update and the edit marks
// (CKvDbDimRadEdit.cpp).
//
// Decisions:
// - SetPara checks the points and, for a given text, the style before it changes anything: a refused call
//   leaves the dimension as it was.
// - The fits lookup runs after the out-pointer and the style were checked, at the value the text shows; the
//   upper deviation goes to UpTol and the lower to DownTol.
// - An arc point moved about the centre keeps its own tags; it stays at the radius the points give (never at
//   a locked value), and a location on the centre does not move it there.
// - Where the bound curve is straight, Update keeps the centre.
// - The grip and setter parameter of the arc point is its direction angle from the centre for an arc or a
//   circle and the curve's own parameter for any other curve; a free point stores the direction angle.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/CKvLinearTexts.h"
#include "src/dim/radial/IKvDbDimRadImpl.h"
#include "src/dim/radial/IKvDbDimRadPropsImpl.h"
#include "src/dim/radial/KvRadGenSteps.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimRad.h"

inline constexpr CLSID CLSID_KvDbDimRad = pravel::com::GuidLiteral("{ABA4BD1E-D922-4B4D-931E-7F4C9D6919E7}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kRadiusGroupString = 42374;

// The grips: the arc point, the centre, the location point.
enum eKvRadDimGrip : LONG {
    kRadGripArc = 0,
    kRadGripCentre = 1,
    kRadGripLoc = 2,
};

class CKvDbDimRad
    : public IKvDbDimIdentityImpl<IKvDbDimRadPropsImpl<IKvDbDimRadImpl<IKvDbDimRad>, kRadiusGroupString>,
                                  kDimTypeRad, &CLSID_KvDbDimRad, kRadiusGroupString>,
      public CKvLinearTexts,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimRad, &CLSID_KvDbDimRad> {
    using DimBase = IKvDbDimRadImpl<IKvDbDimRad>;

public:
    CKvDbDimRad();
    ~CKvDbDimRad() override;
    CKvDbDimRad(const CKvDbDimRad&) = delete;
    CKvDbDimRad& operator=(const CKvDbDimRad&) = delete;

    DECLARE_REGISTRY_RESOURCEID(107)

    KV_DIM_COM_MAP(CKvDbDimRad, IKvDbDimRad, COM_INTERFACE_ENTRY(IKvDbDimRadBase))

    // Refused when a host object (points, reference points, text entities) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimRad and IKvDbDimRadBase.
    HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, IXYZ* i_ipCenPt,
                    LONG i_lDragTxtLoc, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;
    HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) override;
    HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override { return RegenFittedBaseValue(o_pbVal); }
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override;

    // The class virtuals: the scale of the object a point is bound to, the distance of the arc point from
    // the centre.
    HRESULT GetValueScale(double* o_pdScale) override;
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

    struct GenRun;

    XYZ Centre() const;
    // The arc point moved to X about the centre: its parameter there (with its own tags) when it is bound to
    // an arc or circle, or with i_bAnyBinding to any curve, then its point; the status bit 0x4000.
    void MoveArcPt(const XYZ& i_X, bool i_bAnyBinding);
    // Whether the arc point is bound to a circle or an arc.
    bool ArcPtOnCircle();
    // The leader of a text dragged away from the line L-R.
    void AddDraggedTextLeader(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R);
    // Whether the texts along the line, stacked about the text point T, lie across the circle.
    bool StackCrossesCircle(KvLinearGenRun& io_Run, const XYZ& i_T, const XYZ& i_L, const XYZ& i_R);
    // The three texts placed about the text point (Generate's last steps).
    void PlaceTextsHorizontal(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R);

    // The distance from LocPt to the point of DimRPt, kept for the grip edits; negative while unset.
    double m_dLocPtDist = -1.0;
};
