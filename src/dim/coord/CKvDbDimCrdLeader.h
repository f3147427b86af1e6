// CKvDbDimCrdLeader, the coordinate dimension with a bent leader (coclass KvDbDimCrdLeader): the user x or y
// coordinate of the feature point StaPt, its leader running from the feature point along the measuring
// direction to the bend MidFstPt, jogging to the end point EPt and running on along the measuring direction
// under, over or up to the text at LocPt, so that crowded ordinates can be spread apart. Which coordinate it
// measures follows the feature point and the bend (the host's ordinate-line rule), not Direction. On the
// coordinate template over the native entity base: the dimension's common record, the coordinate record, the
// number of leader points (int32) and each point's own record; no proxy record. The user flag HasLeadLine is
// in no record and plays no part in generation.
//
// Decisions:
// - Measuring changes nothing stored: the ordinate line's end point and the user origin in the current
//   coordinate system are worked on copies (the origin copy is mapped by the current system's matrix, user
//   to world, so that a turned current system gives the value of its first measurement every time).
// - SetPara refuses a null point or style, and a value that is not finite, before it changes anything.
// - A record's point count is bounded by the bytes left in the stream; accessors of a point the leader does
//   not hold answer E_UNEXPECTED, and a leader of fewer than two points generates nothing.
// - EPt put on a generated dimension whose shoulder is parallel to its jog changes nothing (S_FALSE).
// - A null grip is refused (E_INVALIDARG); HasLeadLine starts at 0.
#pragma once

#include "host/idl/IKvIXYZColl.h"
#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/dim/coord/KvLeaderParts.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimCrdLeader.h"

#include <vector>

inline constexpr CLSID CLSID_KvDbDimCrdLeader =
    pravel::com::GuidLiteral("{B0449DCD-3D88-4A88-931A-D2BF00216E37}");
// The Mirrol caption of the class's category.
inline constexpr UINT kCrdLeaderCategoryString = 42329;

// The grips: the bend, the end of the jog, the text point, the user origin.
enum eKvCrdLeaderGrip : LONG {
    kCrdLeaderGripBend = 1,
    kCrdLeaderGripEnd = 3,
    kCrdLeaderGripLoc = 5,
    kCrdLeaderGripOrigin = 6,
};

// The part numbers of the generated pieces (2 is given to none).
enum eKvCrdLeaderPiece : LONG {
    kCrdLeaderPieceFirstRun = 1,
    kCrdLeaderPieceJog = 3,
    kCrdLeaderPieceShoulder = 4,
};

class CKvDbDimCrdLeader
    : public IKvDbDimIdentityImpl<IKvDbDimCoordImpl<IKvDbDimCrdLeader, IKvDbEntityImpl<IKvDbEntity>>,
                                  kDimTypeCrdLeader, &CLSID_KvDbDimCrdLeader, kCrdLeaderCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimCrdLeader, &CLSID_KvDbDimCrdLeader> {
    using CoordBase = IKvDbDimCoordImpl<IKvDbDimCrdLeader, IKvDbEntityImpl<IKvDbEntity>>;

public:
    CKvDbDimCrdLeader() = default;
    ~CKvDbDimCrdLeader() override = default;
    CKvDbDimCrdLeader(const CKvDbDimCrdLeader&) = delete;
    CKvDbDimCrdLeader& operator=(const CKvDbDimCrdLeader&) = delete;

    DECLARE_REGISTRY_RESOURCEID(118)

    KV_DIM_COM_MAP(CKvDbDimCrdLeader, IKvDbDimCrdLeader, COM_INTERFACE_ENTRY(IKvDbDimCoordBase))

    // Refused when the leader points cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimCrdLeader.
    HRESULT get_MidFstPt(IXYZ** o_ppPt) override { return GiveAt(o_ppPt, 0); }
    HRESULT put_MidFstPt(IXYZ* i_ipPt) override;
    HRESULT get_EPt(IXYZ** o_ppPt) override { return GiveAt(o_ppPt, EndIndex()); }
    HRESULT put_EPt(IXYZ* i_ipPt) override;
    HRESULT get_HasLeadLine(BOOL* o_pbHas) override {
        return pravel::dim::GiveLeaderFlag(o_pbHas, m_lHasLeadLine);
    }
    HRESULT put_HasLeadLine(BOOL i_bHas) override {
        return pravel::dim::TakeLeaderFlag(m_lHasLeadLine, i_bHas);
    }
    HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipMidFstPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, IXYZ* i_ipOrign,
                    double i_dUCSAng, BOOL i_vbLeadLine, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix,
                    BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimension.
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override {
        return pravel::dim::LeaderGripEditMode(i_ipGrip, o_plMode, kCrdLeaderGripLoc);
    }
    HRESULT RecalcMeasuredValue() override;

    // IKvDbObject, IKvDbEntity and IKvQelObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

protected:
    void CalcCoordValue() override;

private:
    std::vector<CComPtr<IXYZ>> Points() const;
    ULONG EndIndex() const;
    CComPtr<IXYZ> PointAt(ULONG i_ulIndex) const;
    HRESULT GiveAt(IXYZ** o_ppPt, ULONG i_ulIndex);
    // The grip moves: the bend, the end of the jog and the text point; false when the move is refused.
    bool DragBend(IXYZ* i_ipPos);
    bool DragEnd(IXYZ* i_ipPos);
    bool DragLoc(IXYZ* i_ipPos);

    CComPtr<IKvIXYZColl> m_ipLeaderPts;
    LONG m_lHasLeadLine = 0;
};
