// CKvDbDimCoord, the coordinate (ordinate) dimension (coclass KvDbDimCoord): the user y (or x) coordinate of
// the feature point StaPt, shown at LocPt on a straight leader from the feature point along the user x (or
// y) axis, with an optional terminator at the leader start, a marker on the user origin and a dot on the
// feature point. On the coordinate template over the proxy entity base: its record is the dimension's common
// record and the coordinate record, then the proxy record.
//
// Decisions:
// - SetPara refuses a null feature point, point or style (E_INVALIDARG) before it changes anything; the
//   feature point takes the given one's definition.
// - Generate and RegenText without a working style answer E_FAIL with nothing changed; the box is
//   recomputed whenever Generate made pieces.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimCoord.h"

inline constexpr CLSID CLSID_KvDbDimCoord =
    pravel::com::GuidLiteral("{5C8A71DF-BBDE-4A0C-9ACF-F581874E33C3}");
// The Mirrol caption of the class's category.
inline constexpr UINT kCoordCategoryString = 42328;

// The part number of the leader.
inline constexpr LONG kCoordPieceLeader = 1;

class CKvDbDimCoord : public IKvDbDimIdentityImpl<IKvDbDimCoordImpl<IKvDbDimCoord>, kDimTypeCoord,
                                                  &CLSID_KvDbDimCoord, kCoordCategoryString>,
                      public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CKvDbDimCoord, &CLSID_KvDbDimCoord> {
public:
    CKvDbDimCoord() = default;
    ~CKvDbDimCoord() override = default;
    CKvDbDimCoord(const CKvDbDimCoord&) = delete;
    CKvDbDimCoord& operator=(const CKvDbDimCoord&) = delete;

    DECLARE_REGISTRY_RESOURCEID(113)

    KV_DIM_COM_MAP(CKvDbDimCoord, IKvDbDimCoord, COM_INTERFACE_ENTRY(IKvDbDimCoordBase))

    HRESULT FinalConstruct() { return FinalConstructDimension(); }
    void FinalRelease() { FinalReleaseDimension(); }

    // IKvDbDimCoord.
    HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin, double i_dUCSAngle,
                    double i_dVal, BSTR i_bsText, LONG i_lOriArrow, IKvDimStyle* i_ipStyle,
                    IKvDbDimTol* i_ipTol, LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix,
                    BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimCoordBase and IKvDbDimension.
    HRESULT put_UCSOrign(IXYZ* i_ipPt) override { return TakeOriginAndMeasure(i_ipPt); }

    // IKvDbEntity and IKvQelObject.
    HRESULT Generate() override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

protected:
    eKvCoordMeasureRule MeasureRule() const override { return kMeasureByLine; }
};
