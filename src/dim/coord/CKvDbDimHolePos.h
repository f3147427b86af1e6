// CKvDbDimHolePos, the hole position dimension (coclass KvDbDimHolePos): the user y (or x) coordinate of the
// feature point on a leader along the user x (or y) axis, its text standing on the leader beyond LocPt; a
// typed text, with the prefix and postfix about it, replaces the value. One grip, at LocPt (the coordinate
// grips 0 and 1 are still understood). On the coordinate template over the proxy entity base: the
// dimension's common record and the coordinate record, then the proxy record.
//
// Decisions:
// - SetPara refuses a null feature point, point or style before it changes anything; its sign flag sets
//   SignFlag alone, clears OriArrow (the class draws no terminator) and keeps the other flag bits.
// - Generate and RegenText without a working style answer E_FAIL with nothing changed.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimCoord.h"

inline constexpr CLSID CLSID_KvDbDimHolePos =
    pravel::com::GuidLiteral("{01B15578-86A4-4FDA-BD14-FE50BC770905}");
inline constexpr UINT kHolePosCategoryString = 42362;

class CKvDbDimHolePos : public IKvDbDimIdentityImpl<IKvDbDimCoordImpl<IKvDbDimHolePos>, kDimTypeHolePos,
                                                    &CLSID_KvDbDimHolePos, kHolePosCategoryString>,
                        public CComObjectRootEx<CComSingleThreadModel>,
                        public CComCoClass<CKvDbDimHolePos, &CLSID_KvDbDimHolePos> {
public:
    CKvDbDimHolePos() = default;
    ~CKvDbDimHolePos() override = default;
    CKvDbDimHolePos(const CKvDbDimHolePos&) = delete;
    CKvDbDimHolePos& operator=(const CKvDbDimHolePos&) = delete;

    DECLARE_REGISTRY_RESOURCEID(115)

    KV_DIM_COM_MAP(CKvDbDimHolePos, IKvDbDimHolePos, COM_INTERFACE_ENTRY(IKvDbDimCoordBase))

    HRESULT FinalConstruct() { return FinalConstructDimension(); }
    void FinalRelease() { FinalReleaseDimension(); }

    // IKvDbDimHolePos.
    HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin, double i_dUCSAngle,
                    double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                    LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix,
                    BSTR i_bsNote) override;

    // IKvDbDimCoordBase and IKvDbDimension.
    HRESULT put_UCSOrign(IXYZ* i_ipPt) override { return TakeOriginAndMeasure(i_ipPt); }

    // IKvDbEntity and IKvQelObject.
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;

protected:
    eKvCoordMeasureRule MeasureRule() const override { return kMeasureByDirection; }
    // The value formatted by the style (with the alternate value in brackets when the style shows one), or
    // the typed text between the prefix and the postfix.
    HRESULT ComposeShownText(IKvDimStyle* i_ipStyle, CString& o_Text) override;

private:
    // The middle of the text on the leader, half its width beyond LocPt.
    XYZ TextMiddle(double i_dWidth, const XYZ& i_Feature) const;
};
