// CKvDbDimCrdList, the list leader (coclass KvDbDimCrdList): a leader annotation that shows a typed text
// (markup welcome): a leader line from a start point bound to another entity (SPt) to an end point EPt, a
// shoulder from there under, over or up to the text at LocPt. It measures nothing: its text is Text, or else
// the stored base value. On the dimension template over the proxy entity base: the dimension's common
// record, then SPt (the reference point's own record) and EPt (the point's own record through the stream's
// filer), then the proxy record. Whether the leader line is drawn (HasLeadLine) travels in the entity's
// extension data, as the record "KV_LISTLEADER" holding the 16-bit value 0xFFFF (drawn) or 0.
//
// Decisions:
// - The entity keeps one "KV_LISTLEADER" record: each save replaces it, so the value read back is the value
//   last written; a record whose value cannot be read leaves the flag as it was.
// - The start point takes part in the relations, their update and the status deduction, as a leader's does,
//   so that a copy into another database points at that database's entity.
// - SetPara refuses a null point or style before it changes anything; a null grip is refused (E_INVALIDARG).
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/KvLeaderParts.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimCrdList.h"

inline constexpr CLSID CLSID_KvDbDimCrdList =
    pravel::com::GuidLiteral("{131E29F6-4EF8-4503-829C-451ACF7848C9}");
// The Mirrol caption of the class's category.
inline constexpr UINT kCrdListCategoryString = 42678;
// The name of the extension-data record that holds HasLeadLine.
inline constexpr char16_t kListLeaderRecordName[] = u"KV_LISTLEADER";

// The grips: the start point, the end point, the text point.
enum eKvCrdListGrip : LONG {
    kCrdListGripStart = 0,
    kCrdListGripEnd = 1,
    kCrdListGripLoc = 2,
};

// The part numbers of the generated pieces.
enum eKvCrdListPiece : LONG {
    kCrdListPieceLeader = 1,
    kCrdListPieceShoulder = 2,
};

class CKvDbDimCrdList
    : public IKvDbDimIdentityImpl<IKvDbDimensionImpl<IKvDbDimCrdList, IKvDbEntityToProxyImpl<IKvDbEntity>>,
                                  kDimTypeCrdList, &CLSID_KvDbDimCrdList, kCrdListCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimCrdList, &CLSID_KvDbDimCrdList> {
    using Base = IKvDbDimensionImpl<IKvDbDimCrdList, IKvDbEntityToProxyImpl<IKvDbEntity>>;

public:
    CKvDbDimCrdList() = default;
    ~CKvDbDimCrdList() override = default;
    CKvDbDimCrdList(const CKvDbDimCrdList&) = delete;
    CKvDbDimCrdList& operator=(const CKvDbDimCrdList&) = delete;

    DECLARE_REGISTRY_RESOURCEID(145)

    KV_DIM_COM_MAP(CKvDbDimCrdList, IKvDbDimCrdList)

    // Refused when the start or end point cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimCrdList.
    HRESULT get_SPt(IKvDbRefPt** o_ppPt) override { return GiveRefPt(o_ppPt, m_ipSPt); }
    HRESULT put_SPt(IKvDbRefPt* i_ipPt) override { return TakeRefPt(m_ipSPt, i_ipPt); }
    HRESULT get_EPt(IXYZ** o_ppPt) override { return GivePoint(o_ppPt, m_ipEPt); }
    HRESULT put_EPt(IXYZ* i_ipPt) override;
    HRESULT get_HasLeadLine(BOOL* o_pbHas) override {
        return pravel::dim::GiveLeaderFlag(o_pbHas, m_lHasLeadLine);
    }
    HRESULT put_HasLeadLine(BOOL i_bHas) override {
        return pravel::dim::TakeLeaderFlag(m_lHasLeadLine, i_bHas);
    }
    HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, BSTR i_bsText,
                    IKvDimStyle* i_ipStyle, BOOL i_vbLeadLn) override;

    // IKvDbDimension.
    HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) override {
        return pravel::dim::LeaderGripEditMode(i_ipGrip, o_plMode, kCrdListGripLoc);
    }

    // IKvDbObject, IKvDbEntity and IKvQelObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT AssertValid() override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT DeduceStatusFromRelations() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

    // The header step of saving: the flag's extension-data record replaced, then the header and the
    // extension data.
    HRESULT SaveHead(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

private:
    // The flag as the extension data hold it; false when they hold no readable record.
    bool ReadFlagRecord(LONG& o_lHas);

    CComPtr<IKvDbRefPt> m_ipSPt;
    CComPtr<IXYZ> m_ipEPt;
    LONG m_lHasLeadLine = 0;
};
