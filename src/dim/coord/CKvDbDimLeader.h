// CKvDbDimLeader, the leader (coclass KvDbDimLeader): a polyline from a start point bound to the drawing
// (SPt, the arrowhead end) through any number of intermediate points to an end point, the style's leader
// arrowhead at the start, a horizontal shoulder at the end and one or two rows of text (split at "^/", the
// second row mirrored below the shoulder), or a plain line to the text point when there is no text. It
// measures nothing: its text is the user text, or else the stored base value. The record is the leader part
// of the family template (IKvDbDimLeaderImpl.h) on the native entity base.
//
// The class is spread over four files: the entity, its interface, copy and base value (CKvDbDimLeader.cpp),
// generation (CKvDbDimLeaderGenerate.cpp), the point setters and grips (CKvDbDimLeaderEdit.cpp) and its
// property sheet (CKvDbDimLeaderProps.cpp).
//
// Decisions:
// - SetPara refuses a missing start, end or location point, a value that is not finite and a style that is
//   no database object before it changes anything; without a style the current one stays.
// - A leader without points generates from its start point as its end (no leg); accessors of a point it does
//   not hold answer E_UNEXPECTED and change nothing.
// - GetGrips changes nothing; it offers a grip for every intermediate point that does not lie on the end
//   point, the grip of point k with the id k + 3.
// - A property value that does not convert to its key's type, and a text height or scale not above 0 or
//   above 10000, is refused with E_INVALIDARG and the leader unchanged.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimLeaderImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimLeader.h"

inline constexpr CLSID CLSID_KvDbDimLeader =
    pravel::com::GuidLiteral("{CC8682E6-A8CF-4A4F-AA36-C600B07AA69C}");
// The Mirrol caption of the class's category.
inline constexpr UINT kLeaderCategoryString = 42363;

// The grips: the start point, the end point, the text point, then one per intermediate point.
enum eKvLeaderGrip : LONG {
    kLeaderGripStart = 0,
    kLeaderGripEnd = 1,
    kLeaderGripLoc = 2,
    kLeaderGripFirstMiddle = 3,
};

class CKvDbDimLeader
    : public IKvDbDimIdentityImpl<IKvDbDimLeaderImpl<IKvDbDimLeader, IKvDbEntityImpl<IKvDbEntity>>,
                                  kDimTypeLeader, &CLSID_KvDbDimLeader, kLeaderCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimLeader, &CLSID_KvDbDimLeader> {
    using Base = IKvDbDimLeaderImpl<IKvDbDimLeader, IKvDbEntityImpl<IKvDbEntity>>;

public:
    CKvDbDimLeader();
    ~CKvDbDimLeader() override;
    CKvDbDimLeader(const CKvDbDimLeader&) = delete;
    CKvDbDimLeader& operator=(const CKvDbDimLeader&) = delete;

    DECLARE_REGISTRY_RESOURCEID(114)

    KV_DIM_COM_MAP(CKvDbDimLeader, IKvDbDimLeader)

    // Refused when a host object (points, reference point) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimLeader.
    HRESULT put_MidFstPt(IXYZ* i_ipPt) override;
    HRESULT put_EPt(IXYZ* i_ipPt) override;
    HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, BSTR i_bsText,
                    IKvDimStyle* i_ipStyle, VARIANT_BOOL i_vbLeadLine, IKvDbDimTol* i_ipTol) override;
    HRESULT get_PtColl(IKvIXYZColl** o_ppColl) override;
    HRESULT put_PtColl(IKvIXYZColl* i_ipColl) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT get_BaseValue(BSTR* o_pbsValue) override;
    HRESULT put_BaseValue(BSTR i_bsValue) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    // IKvDbEntity and IKvDisplay.
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override;
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override;
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override;

private:
    // The text the leader shows: its Text, or else its base value.
    std::u16string ShownText() const;
    // The point of a grip: the start, end or text point, or the intermediate point of the id; false for none.
    bool GripPoint(LONG i_lId, XYZ& o_At);
};
