// CKvDbDimOrigin, the origin coordinate dimension (coclass KvDbDimOrigin): a line through the user origin
// along one of its axes, from the feature point to LocPt, labelled at LocPt and, with IsBiText, at the
// feature point too. It measures nothing: its value is the one given. Dragging LocPt across the origin moves
// the feature point to the other side, so that the origin stays between them. On the coordinate template
// over the proxy entity base: the dimension's common record, the coordinate record, then IsBiText (int32),
// then the proxy record.
//
// Decisions:
// - SetPara refuses a null point or style before it changes anything.
// - Generate measures the line's ends on copies: a bound feature point stays where its binding puts it.
// - The LocPt grip leaves the feature point where it is when the dragged text point projects onto the
//   origin; a copy from a source of another kind answers S_FALSE with nothing changed.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimOriAlign.h"

inline constexpr CLSID CLSID_KvDbDimOrigin =
    pravel::com::GuidLiteral("{0BDF94E2-0699-4CE6-94F8-DEE137AE16B4}");
inline constexpr UINT kOriginCategoryString = 42372;

// The part number of the line.
inline constexpr LONG kOriginPieceLine = 1;

class CKvDbDimOrigin : public IKvDbDimIdentityImpl<IKvDbDimCoordImpl<IKvDbDimOrigin>, kDimTypeOrigin,
                                                   &CLSID_KvDbDimOrigin, kOriginCategoryString>,
                       public CComObjectRootEx<CComSingleThreadModel>,
                       public CComCoClass<CKvDbDimOrigin, &CLSID_KvDbDimOrigin> {
    using CoordBase = IKvDbDimCoordImpl<IKvDbDimOrigin>;

public:
    CKvDbDimOrigin() = default;
    ~CKvDbDimOrigin() override = default;
    CKvDbDimOrigin(const CKvDbDimOrigin&) = delete;
    CKvDbDimOrigin& operator=(const CKvDbDimOrigin&) = delete;

    DECLARE_REGISTRY_RESOURCEID(117)

    KV_DIM_COM_MAP(CKvDbDimOrigin, IKvDbDimOrigin, COM_INTERFACE_ENTRY(IKvDbDimCoordBase))

    HRESULT FinalConstruct();
    void FinalRelease() { FinalReleaseDimension(); }

    // IKvDbDimOrigin.
    HRESULT get_IsBiText(VARIANT_BOOL* o_pvbBi) override { return GiveOneOrZero(o_pvbBi, m_lIsBiText); }
    HRESULT put_IsBiText(VARIANT_BOOL i_vbBi) override { return TakeOneOrZero(m_lIsBiText, i_vbBi); }
    HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, VARIANT_BOOL i_vbBiText, IXYZ* i_ipUCSOrigin,
                    double i_dUCSAngle, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbObject, IKvDbEntity and IKvQelObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT Generate() override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

private:
    // The feature point goes to the far side of the origin from LocPt's foot on the line through it.
    void MirrorFeatureAcrossOrigin();

    LONG m_lIsBiText = 0;
};
