// CKvDbDim3PtsAng, the angular dimension by three points (coclass KvDbDim3PtsAng): the vertex TopPt and a
// point on each side, SPt and EPt. It measures the sector swept counter-clockwise from the ray TopPt -> SPt
// to the ray TopPt -> EPt; a location point in the other sector exchanges SPt and EPt, so that the sector
// holding the location is the measured one. Value is that angle in radians. The dimension arc is drawn about
// the vertex through the location point.
//
// Its record is the dimension's common record followed by the three reference points' own records. The
// text-drag mode is not saved (a loaded dimension keeps the mode it had).
//
// Decisions:
// - The member points are never replaced: the location, the text location and the reference points take
//   the coordinates or the data of what they are given.
// - A locked value is not remeasured.
// - Null out-pointers and null points are refused (E_INVALIDARG) before anything changes.
// - Angles along the arc are taken at a radius of at least kKv3PtsMinRadius, so that a location on the
//   vertex draws no endless arc.
// - Generate recomputes the box also without text; Update follows the points whatever the style's
//   horizontal text position; the leader's shoulder and the frame margin take the text height, which holds
//   the scales already, once.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/angular/KvDbDim3PtsKind.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDim3PtsAng.h"

inline constexpr CLSID CLSID_KvDbDim3PtsAng =
    pravel::com::GuidLiteral("{D0E58C76-F166-4241-9943-62E6113A9DA4}");
// The Mirrol caption of the class's category and of its own property group.
inline constexpr UINT kThreePointGroupString = 42322;

class CKvDbDim3PtsAng
    : public KvDbDim3PtsKind<CKvDbDim3PtsAng, IKvDbDim3PtsAng, kDimType3PtsAng, &CLSID_KvDbDim3PtsAng,
                             kThreePointGroupString, eKvAngDimProps::Angle> {
public:
    CKvDbDim3PtsAng() = default;
    ~CKvDbDim3PtsAng() override = default;
    CKvDbDim3PtsAng(const CKvDbDim3PtsAng&) = delete;
    CKvDbDim3PtsAng& operator=(const CKvDbDim3PtsAng&) = delete;

    DECLARE_REGISTRY_RESOURCEID(106)

    KV_DIM_COM_MAP(CKvDbDim3PtsAng, IKvDbDim3PtsAng)

    // IKvDbDim3PtsAng.
    HRESULT SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt, IXYZ* i_ipLocPt,
                    double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                    BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote, int i_iDragTxtLoc) override;
    HRESULT get_DragTxtLoc(LONG* o_plDrag) override { return Give(o_plDrag, m_lDragTxtLoc); }
    HRESULT put_DragTxtLoc(LONG i_lDrag) override {
        m_lDragTxtLoc = i_lDrag;
        return S_OK;
    }

    // IKvDbDimension.
    HRESULT put_LocPt(IXYZ* i_ipPt) override;
    HRESULT RegenBaseValue(BSTR* o_pbVal) override;
    HRESULT RegenText(BSTR* o_pbsText) override;

    // The class virtuals.
    HRESULT RecalcMeasuredValue() override;

    // IKvDbEntity.
    HRESULT Generate() override;

    // IKvDisplay and IKvDbObject.
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Update(LONG* o_plUpdateState) override;

private:
    // After a point moved on a generated dimension: the location to the middle of its sector, the value with
    // it where the text does not hold it.
    void FollowPoint(bool i_bVertex) override;
    void PointGripped(LONG i_lId) override;
    void CopyOwnFrom(IKvDbDim3PtsAng* i_ipSource) override;
    // The location (and the text location) carried from the old points to the new before an update.
    void FollowPoints();

    LONG m_lDragTxtLoc = 0;
};
