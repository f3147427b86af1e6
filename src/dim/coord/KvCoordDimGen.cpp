/*
 * Works out which user coordinate a feature point shows and how large it is, and builds the pieces
 * that draw it: leader arrow, text and markers. Measuring is plain trigonometry on points and
 * angles in radians, except where the host's ordinate rule has to choose the axis through a
 * temporary ICoord. Drawing creates host entities and appends them to the caller's display data; a
 * piece whose entity or point can't be made is left out without an error. Text is laid out first
 * and placed second, so a caller can ask for its extent in between.
 */
#include "src/dim/coord/KvCoordDimGen.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvOriginMarker.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace pravel::dim {

CComPtr<ICoord> CoordUserSystem(const XYZ& i_Origin, double i_dUCSAngle) {
    CComPtr<ICoord> ucs;
    CComPtr<IVector> axis;
    if (FAILED(KvCreateMathObject(MoCoord, &ucs)) || ucs == nullptr ||
        FAILED(KvCreateMathObject(MoVector, &axis)) || axis == nullptr)
        return nullptr;
    // The axis runs from the origin to a point 20 units along the turned direction: origin (5,5)
    // at angle 0 gives (25,5).
    CComPtr<IXYZ> o = NewPt(i_Origin), x = NewPt(Polar(i_Origin, i_dUCSAngle, 20.0));
    if (o == nullptr || x == nullptr)
        return nullptr;
    axis->PutByTwoPt(o, x);
    ucs->SetOrigin(o);
    ucs->ChangeXAxTo(axis);
    return ucs;
}

int CoordMeasureByLine(const XYZ& i_Origin, double i_dUCSAngle, LONG i_lDirection, const XYZ& i_Feature) {
    // A nonzero direction is settled here without the host, so 3 gives none; the rest of the
    // function sees direction 0 only.
    if (i_lDirection != 0)
        return CoordMeasureByDirection(i_lDirection);
    CComPtr<ICoord> ucs = CoordUserSystem(i_Origin, i_dUCSAngle);
    CComPtr<IXYZ> fp = NewPt(i_Feature);
    if (ucs == nullptr || fp == nullptr)
        return kCoordMeasureNone;
    // Starts at 0, so a quadrant the host leaves unset counts as the negative side.
    int quadrant = 0;
    DimIfPtInLc(ucs, fp, quadrant);
    // The guide point stands off the user x axis on the feature point's side of the leader.
    const bool positive = quadrant == 1 || quadrant == 2;
    // With direction 0 the leader angle is the user y axis, so the guide is 20 along x and 20 up
    // or down. For origin (0,0) and angle 0 it is (20,20) in quadrants 1 and 2 and (20,-20)
    // otherwise.
    const XYZ xPt = Polar(i_Origin, i_dUCSAngle, 20.0);
    return CoordMeasureThrough(
        i_Origin, i_dUCSAngle, i_Feature,
        Polar(xPt, CoordLeaderAngle(i_dUCSAngle, i_lDirection), positive ? 20.0 : -20.0));
}

int CoordMeasureThrough(const XYZ& i_Origin, double i_dUCSAngle, const XYZ& i_Feature, const XYZ& i_Guide) {
    CComPtr<ICoord> ucs = CoordUserSystem(i_Origin, i_dUCSAngle);
    CComPtr<IXYZ> fp = NewPt(i_Feature), guide = NewPt(i_Guide);
    if (ucs == nullptr || fp == nullptr || guide == nullptr)
        return kCoordMeasureNone;
    // The line's end points are required outputs of the host call but are dropped; only the kind
    // matters here.
    CComPtr<IXYZ> start, end;
    int kind = kCoordMeasureNone;
    if (DimCalCoorOriginLine(ucs, 0, 2, 0, 200.0, fp, guide, &start, &end, kind) != Norv::eOk)
        return kCoordMeasureNone;
    // Any other kind the host reports is folded into none, so callers handle three values only.
    return kind == kCoordMeasureY || kind == kCoordMeasureX ? kind : kCoordMeasureNone;
}

int CoordMeasureByDirection(LONG i_lDirection) {
    return i_lDirection == 1 ? kCoordMeasureY : i_lDirection == 2 ? kCoordMeasureX : kCoordMeasureNone;
}

// Every measure except y, none included, is read along the user x axis, so a caller must sort out
// none beforehand. With origin (10,10), angle 0 and feature (4,13), y gives 3 and x gives -6, or 6
// when absolute.
double CoordMeasured(const XYZ& i_Origin, double i_dUCSAngle, const XYZ& i_Feature, int i_iMeasure,
                     bool i_bAbsolute) {
    // The user coordinate is the offset from the origin along the user axis.
    const double axis = i_iMeasure == kCoordMeasureY ? i_dUCSAngle + kPi / 2.0 : i_dUCSAngle;
    const double value = DistAlong(i_Origin, i_Feature, axis);
    return i_bAbsolute ? std::fabs(value) : value;
}

// A y coordinate stays the same along a line parallel to the user x axis, which is why its leader
// runs that way; the x leader is turned a quarter from it.
double CoordLeaderAngle(double i_dUCSAngle, LONG i_lDirection) {
    return i_lDirection == 1 ? i_dUCSAngle : i_dUCSAngle + kPi / 2.0;
}

// Dot product of P-Q with the unit vector of the angle; z is ignored and the result is negative
// when Q lies behind P. From (0,0) to (3,4) at a quarter turn it is 4.
double DistAlong(const XYZ& i_P, const XYZ& i_Q, double i_dAng) {
    return (i_Q.x - i_P.x) * std::cos(i_dAng) + (i_Q.y - i_P.y) * std::sin(i_dAng);
}

XYZ PointAlong(const XYZ& i_P, double i_dAng, double i_dDist) {
    return Polar(i_P, i_dAng, i_dDist);
}

void AddCoordArrow(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvDimStyle* i_ipStyle, double i_dScale,
                   const XYZ& i_P1, const XYZ& i_P2) {
    CComPtr<IXYZ> a = NewPt(i_P1), b = NewPt(i_P2);
    if (a == nullptr || b == nullptr)
        return;
    CComPtr<IKvDbObjColl> arrow;
    GenLineArrow(1, StyleShort(i_ipStyle, &IKvDimStyle::GetLeadArrowStyle), 0,
                 StyleDouble(i_ipStyle, &IKvDimStyle::GetArrowSize), 1.0, i_dScale, a, b, i_ipAtt, &arrow);
    // Stays empty when no arrow was made, and the loop then appends nothing.
    std::vector<CComPtr<IKvDbObject>> pieces;
    if (arrow != nullptr)
        KvCollItems<IKvDbObject>(arrow, pieces);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The terminator's body after its first piece keeps its own drawing attributes.
        if (i > 0)
            if (CComQIPtr<IKvDisplay> display(pieces[i]); display != nullptr)
                display->EscapeDrawAttrib(TRUE);
        AddDispPiece(i_ipDisp, pieces[i]);
    }
}

// For callers that know the point in advance and need no extent; both steps run back to back.
void AddCoordText(IKvDispData* i_ipDisp, const KvLinearGenRun& i_Run, IKvAttribData* i_ipAtt,
                  const std::u16string& i_Markup, const XYZ& i_At, double i_dAng, double i_dFitArea) {
    KvCoordText shown = LayOutCoordText(i_Run, i_ipAtt, i_Markup, i_dFitArea);
    PlaceCoordText(i_ipDisp, shown, i_At, i_dAng);
}

// The markup is stored before the entity is created, so after a failure CoordTextExtent can still
// measure it, while PlaceCoordText finds no entity and does nothing.
KvCoordText LayOutCoordText(const KvLinearGenRun& i_Run, IKvAttribData* i_ipAtt,
                            const std::u16string& i_Markup, double i_dFitArea) {
    KvCoordText shown;
    shown.markup = i_Markup;
    if (FAILED(KvCreateDbObject(DoDbText, &shown.text)) || shown.text == nullptr)
        return shown;
    IKvDbText* text = shown.text;
    text->SetTextHeight(i_Run.h);
    // Without a fit area the mode stays as the new entity has it, and both area sizes are set to
    // 0, also for a negative argument.
    if (i_dFitArea > 0.0)
        text->SetFitMode(2);
    text->SetAreaHeight(i_dFitArea > 0.0 ? i_dFitArea : 0.0);
    text->SetAreaWidth(i_dFitArea > 0.0 ? i_dFitArea : 0.0);
    text->SetTxtStyle(i_Run.txtStyle);
    text->SetTextAlign(4);
    text->SetHideFlag(0);
    if (CComQIPtr<IKvDbEntity> entity(text); entity != nullptr)
        entity->SetAttData(i_ipAtt);
    // Only S_OK counts as laid out. Any other result, S_FALSE included, makes CoordTextExtent
    // measure the markup separately and PlaceCoordText read it again.
    CComBSTR markup;
    markup.Attach(pravel::com::BstrAlloc(i_Markup));
    // Read but not merged: merging places the rows at the text's point and angle, which are not known yet.
    shown.laidOut = text->GenFromNorvFormatStr(markup, 0) == S_OK;
    return shown;
}

// The laidOut test must come first: it is true only when the entity exists, which the cast and the
// call through it rely on. If the entity can't give single-row extents, whatever it wrote to
// extent is dropped and the markup is measured instead.
TextExtent CoordTextExtent(const KvCoordText& i_Text, const KvLinearGenRun& i_Run) {
    TextExtent extent;
    // A measurement lays the markup out alone in the same height and style: one plain row measures alike.
    if (i_Text.laidOut && i_Run.h > 0.0 && i_Run.txtStyle != nullptr &&
        static_cast<CKvDbText*>(i_Text.text.p)->UnmergedSingleRowExtents(extent.width, extent.height))
        return extent;
    return MeasureBox(i_Run.style, i_Run.h, i_Text.markup);
}

void PlaceCoordText(IKvDispData* i_ipDisp, KvCoordText& io_Text, const XYZ& i_At, double i_dAng) {
    CComPtr<IXYZ> at = NewPt(i_At);
    if (io_Text.text == nullptr || at == nullptr)
        return;
    IKvDbText* text = io_Text.text;
    // Point and angle must be set before either branch below, because merging places the rows by
    // them.
    text->SetInsertPt(at);
    text->SetRotation(i_dAng);
    if (io_Text.laidOut) {
        text->UniteGlyph();
    } else {
        // The earlier reading did not succeed, so the markup is read again, this time merging in
        // the same call.
        CComBSTR markup;
        markup.Attach(pravel::com::BstrAlloc(io_Text.markup));
        text->GenFromNorvFormatStr(markup, 1);
    }
    AddDispPiece(i_ipDisp, text);
}

// One host object is used through two interfaces: IKvOriginMarker takes the position, IKvDbEntity
// the attributes and the place in the display data.
void AddCoordMarker(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_At) {
    CComPtr<IKvDbEntity> mark;
    CComPtr<IKvOriginMarker> marker;
    CComPtr<IXYZ> at = NewPt(i_At);
    if (at == nullptr || FAILED(KvCreateDbObject(DoObj117, &mark)) || mark == nullptr ||
        FAILED(mark->QueryInterface(uuidof<IKvOriginMarker>(), reinterpret_cast<void**>(&marker))))
        return;
    marker->SetPosition(at);
    mark->SetAttData(i_ipAtt);
    AddDispPiece(i_ipDisp, mark);
}

} // namespace pravel::dim
