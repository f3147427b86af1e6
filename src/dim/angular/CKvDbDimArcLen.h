// CKvDbDimArcLen, the arc-length dimension (coclass KvDbDimArcLen): the length of the arc about TopPt that
// runs counter-clockwise from SPt to EPt (radius times included angle). It draws a concentric dimension arc
// through the location point, extension lines from the arc's ends out to it (radial, or square to the
// chord), the text with the arc-length symbol, and terminators.
//
// Its record is the dimension's common record followed by the three reference points' own records.
//
// Decisions:
// - The member points are never replaced, and SetPara copies the points it is given rather than keeping
//   the caller's objects.
// - SetPara measures the arc before it compares the given text with the formatted value, and a location
//   outside the swept sector goes to the middle of the other arc, as the centre setter puts it.
// - A locked value is not remeasured; null out-pointers and null points are refused (E_INVALIDARG).
// - A mirroring transform exchanges SPt and EPt, so that the same arc stays measured.
// - Angles along the arc are taken at a radius of at least kKv3PtsMinRadius, and the stubs past the ends
//   never exceed the room left to a half turn.
// - A text along the arc follows the tangent where it stands (not the chord from where the arc is broken
//   for it, which would tilt it by half the angle it takes up); a text led out by a leader keeps its place.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/angular/KvDbDim3PtsKind.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimArcLen.h"

inline constexpr CLSID CLSID_KvDbDimArcLen =
    pravel::com::GuidLiteral("{9EA8F853-FF24-41B9-A1F7-900C725BD212}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kArcLengthGroupString = 42323;

class CKvDbDimArcLen
    : public KvDbDim3PtsKind<CKvDbDimArcLen, IKvDbDimArcLen, kDimTypeArcLen, &CLSID_KvDbDimArcLen,
                             kArcLengthGroupString, eKvAngDimProps::ArcLength> {
public:
    CKvDbDimArcLen() = default;
    ~CKvDbDimArcLen() override = default;
    CKvDbDimArcLen(const CKvDbDimArcLen&) = delete;
    CKvDbDimArcLen& operator=(const CKvDbDimArcLen&) = delete;

    DECLARE_REGISTRY_RESOURCEID(122)

    KV_DIM_COM_MAP(CKvDbDimArcLen, IKvDbDimArcLen)

    // IKvDbDimArcLen.
    HRESULT SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt, IXYZ* i_ipLocPt,
                    double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                    BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;

    // The class virtuals.
    HRESULT GetValueScale(double* o_pdScale) override;
    HRESULT RecalcMeasuredValue() override;

    // IKvDbEntity, IKvDisplay and IKvDbObject.
    HRESULT Generate() override;
    // One generation from the points as they are.
    HRESULT GenerateOnce();
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Update(LONG* o_plUpdateState) override;

private:
    // After a point moved on a generated dimension: the location to the middle of the arc (of the other arc
    // for a moved centre with the location outside the sweep), the value with it unless a text is set.
    void FollowPoint(bool i_bCentre) override;
    // Where the extension lines meet the dimension circle: on the rays through the arc's ends (radial), or on
    // the lines through them square to the chord. False when a line misses the circle.
    struct Feet {
        CComPtr<IXYZ> u, m;
    };
    bool ExtensionFeet(IKvDimStyle* i_ipStyle, const Pts& i_Pts, double i_dRadius, Feet& o_Feet);
};
