// CKvDbDim2LnsAng, the angular dimension between two lines (coclass KvDbDim2LnsAng). Each line is given by
// two reference points (LSPt, LEPt and RSPt, REPt); the lines are taken as whole lines, the dimension arc is
// centred on their crossing, and the location point chooses both the radius and which of the four angles
// the lines make is measured: the one whose sector holds it. Value is that angle in radians.
//
// Its record is the dimension's common record followed by the four reference points' own records. The
// text-drag mode is not saved.
//
// Decisions:
// - The member points are never replaced: the location, the text location and the reference points take
//   the coordinates or the data of what they are given, so that a holder of a member sees every change.
// - SetPara keeps the given location even when the lines do not meet (it is then where the arc would be).
// - A locked value is not remeasured.
// - Null out-pointers and null points are refused (E_INVALIDARG) before anything changes.
// - Reading checks every reference point's record; a damaged one fails the load with the object unchanged.
// - Draw never writes the entity; Update follows the lines whatever the style's horizontal text position.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "platform/com/AtlCom.h"
#include "src/dim/angular/KvAngDimMarks.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDim2LnsAng.h"

#include <array>

inline constexpr CLSID CLSID_KvDbDim2LnsAng =
    pravel::com::GuidLiteral("{5F9490D4-B797-4119-90B1-93668E2DB71A}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kAngularCategoryString = 42315;

// The grips of the dimension: the four line points, then the location.
enum eKv2LnsAngGrip : LONG {
    kKv2LnsAngGripLS = 0,
    kKv2LnsAngGripLE = 1,
    kKv2LnsAngGripRS = 2,
    kKv2LnsAngGripRE = 3,
    kKv2LnsAngGripLoc = 4,
};

// The part numbers of the generated pieces.
enum eKv2LnsAngPart : LONG {
    kKv2LnsAngArc = 1,
    kKv2LnsAngArcAtE1 = 2,
    kKv2LnsAngArcAtE2 = 3,
    kKv2LnsAngExtAtE1 = 4,
    kKv2LnsAngExtAtE2 = 5,
    kKv2LnsAngLeader = 6,
    kKv2LnsAngShoulder = 7,
};

class CKvDbDim2LnsAng
    : public IKvDbDimIdentityImpl<IKvDbDimensionImpl<IKvDbDim2LnsAng, IKvDbEntityImpl<IKvDbEntity>>,
                                  kDimType2LnsAng, &CLSID_KvDbDim2LnsAng, kAngularCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDim2LnsAng, &CLSID_KvDbDim2LnsAng> {
    using DimBase = IKvDbDimensionImpl<IKvDbDim2LnsAng, IKvDbEntityImpl<IKvDbEntity>>;

public:
    CKvDbDim2LnsAng() = default;
    ~CKvDbDim2LnsAng() override = default;
    CKvDbDim2LnsAng(const CKvDbDim2LnsAng&) = delete;
    CKvDbDim2LnsAng& operator=(const CKvDbDim2LnsAng&) = delete;

    DECLARE_REGISTRY_RESOURCEID(105)

    KV_DIM_COM_MAP(CKvDbDim2LnsAng, IKvDbDim2LnsAng)

    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDim2LnsAng.
    HRESULT get_LSPt(IKvDbRefPt** o_ppPt) override { return pravel::dim::GiveRefPtMember(m_ipLSPt, o_ppPt); }
    HRESULT put_LSPt(IKvDbRefPt* i_ipPt) override { return TakeRefPt(m_ipLSPt, i_ipPt); }
    HRESULT get_LEPt(IKvDbRefPt** o_ppPt) override { return pravel::dim::GiveRefPtMember(m_ipLEPt, o_ppPt); }
    HRESULT put_LEPt(IKvDbRefPt* i_ipPt) override { return TakeRefPt(m_ipLEPt, i_ipPt); }
    HRESULT get_RSPt(IKvDbRefPt** o_ppPt) override { return pravel::dim::GiveRefPtMember(m_ipRSPt, o_ppPt); }
    HRESULT put_RSPt(IKvDbRefPt* i_ipPt) override { return TakeRefPt(m_ipRSPt, i_ipPt); }
    HRESULT get_REPt(IKvDbRefPt** o_ppPt) override { return pravel::dim::GiveRefPtMember(m_ipREPt, o_ppPt); }
    HRESULT put_REPt(IKvDbRefPt* i_ipPt) override { return TakeRefPt(m_ipREPt, i_ipPt); }
    HRESULT SetPara(IKvDbRefPt* i_ipLSPt, IKvDbRefPt* i_ipLEPt, IKvDbRefPt* i_ipRSPt, IKvDbRefPt* i_ipREPt,
                    IXYZ* i_ipLocPt, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote,
                    int i_iDragTxtLoc) override;
    HRESULT get_DragTxtLoc(LONG* o_plDrag) override { return Give(o_plDrag, m_lDragTxtLoc); }
    HRESULT put_DragTxtLoc(LONG i_lDrag) override {
        m_lDragTxtLoc = i_lDrag;
        return S_OK;
    }

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override;
    HRESULT RegenText(BSTR* o_pbsText) override;
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override;

    // The class virtuals.
    HRESULT RecalcMeasuredValue() override;

    // IKvDbEntity.
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;

    // IKvDisplay and IKvDbObject.
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Update(LONG* o_plUpdateState) override;
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override;
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override;
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT AssertValid() override;
    HRESULT DeduceStatusFromRelations() override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

private:
    // The dimension arc of the current points for a location point.
    struct Arc {
        CComPtr<IXYZ> centre, end1, end2;
        double radius = 0.0;
        double angle = 0.0;
    };
    bool CalArc(IXYZ* i_ipLocPt, Arc& o_Arc, bool i_bUpdate = true);
    // The four calculated points (brought up to date from their bindings when asked).
    std::array<CComPtr<IXYZ>, 4> LinePts(bool i_bUpdate);
    bool HasDispData() { return pravel::dim::HasDispData(m_ipDispData); }
    std::array<IKvDbRefPt*, 4> RefPts() { return {m_ipLSPt.p, m_ipLEPt.p, m_ipRSPt.p, m_ipREPt.p}; }

    HRESULT TakeRefPt(IKvDbRefPt* io_ipMember, IKvDbRefPt* i_ipPt);

    // Moves the location (and the text location) with the lines before an update regenerates.
    void FollowLines();
    void DrawMarks(IKvGiDevice* i_ipDevice, const Arc& i_Arc, const KvDimMarkCause& i_Cause, bool i_bLocked);

    CComPtr<IKvDbRefPt> m_ipLSPt;
    CComPtr<IKvDbRefPt> m_ipLEPt;
    CComPtr<IKvDbRefPt> m_ipRSPt;
    CComPtr<IKvDbRefPt> m_ipREPt;
    LONG m_lDragTxtLoc = 0;
};

// The middle of the arc about the centre that runs counter-clockwise from the first end to the second.
CComPtr<IXYZ> KvAngArcMiddle(IXYZ* i_ipCentre, IXYZ* i_ipEnd1, IXYZ* i_ipEnd2);
