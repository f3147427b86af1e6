/*
 * Carries out the common operations of a drawing entity as free functions: drawing, dragging,
 * extents, copying, transforms, arrays, stretch points and group codes. The caller passes in the
 * entity with its attribute data, display data and box, and nothing is kept here between calls.
 * CalBoxOf and CopyEntityPart write the box that DrawEntity and DragEntity later test against the
 * screen. Rotating, scaling, mirroring and moving each fill a matrix and leave the change itself
 * to the entity's Trans, while the arrays apply Trans to clones, so the original stays where it
 * is.
 */
#include "src/entity/IKvDbEntityImpl.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvLineType.h"
#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "host/idl/MathConstService.h"
#include "host/kv/CKvColIndexMap.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvValueReceiver.h"

#include <cmath>

namespace {

// If IsEmpty fails, the display data counts as filled and nothing is generated. The result of
// Generate is dropped, so callers carry on with whatever the display data then holds.
void GenerateWhenEmpty(IKvDbEntity* i_ipSelf, IKvDispData* i_ipDisp) {
    VARIANT_BOOL empty = VARIANT_FALSE;
    if (SUCCEEDED(i_ipDisp->IsEmpty(&empty)) && empty == VARIANT_TRUE)
        i_ipSelf->Generate();
}

// The flag starts as FALSE, so a device call that fails without writing it counts as off screen
// and the entity is skipped.
bool OnScreen(IKvGiDevice* i_ipDevice, const KvEntityBox& i_Box) {
    BOOL in = FALSE;
    i_ipDevice->IsInScreen(i_Box.dMinX, i_Box.dMinY, i_Box.dMaxX, i_Box.dMaxY, &in);
    return in != FALSE;
}

// The matrix transform of an entity: the matrix is set up by the caller and applied through the entity's
// Trans.
template <class SetUp>
HRESULT TransformBy(IKvDbEntity* i_ipSelf, SetUp&& i_SetUp) {
    // Trans is reached only once the matrix is completely set up; a failure before that leaves the
    // entity unchanged and returns the error.
    CComPtr<IMatrix> mat;
    HRESULT hr = KvCreateMathObject(MoMatrix, &mat);
    if (SUCCEEDED(hr))
        hr = i_SetUp(mat.p);
    return FAILED(hr) ? hr : i_ipSelf->Trans(mat);
}

HRESULT NewPoint(double i_dX, double i_dY, double i_dZ, CComPtr<IXYZ>& o_Pt) {
    const HRESULT hr = KvCreateMathObject(MoXYZ, &o_Pt);
    return FAILED(hr) ? hr : o_Pt->PutXYZ(i_dX, i_dY, i_dZ);
}

// A clone of the entity, transformed by the matrix and appended to the collection.
HRESULT AppendTransformedClone(IKvDbEntity* i_ipSelf, IMatrix* i_ipMat, IKvDbEntColl* io_ipColl) {
    // Clone hands back a plain database object, so the entity interface must be queried before
    // Trans can be called. If any step before AddTail fails, the smart pointers release the clone
    // and the collection does not receive it.
    CComPtr<IKvDbObject> obj;
    CComPtr<IKvDbEntity> clone;
    HRESULT hr = i_ipSelf->Clone(&obj);
    if (SUCCEEDED(hr))
        hr = obj.QueryInterface(&clone);
    if (SUCCEEDED(hr))
        hr = clone->Trans(i_ipMat);
    return FAILED(hr) ? hr : io_ipColl->AddTail(clone, nullptr);
}

HRESULT NewTextGroupCode(IKvGroupCode* i_ipCode, BSTR i_bsText) {
    return i_ipCode->SetBSTRValue(i_bsText);
}

// The type of the stored value depends on the colour: text for ByLayer and ByBlock, an integer
// index otherwise. ByLayer is tested first and wins if both flags are set.
HRESULT ColorGroupCode(IKvAttribData* i_ipAtt, IKvGroupCode* i_ipCode) {
    CComPtr<IKvColor> color;
    HRESULT hr = i_ipAtt->get_Color(&color);
    if (FAILED(hr) || color == nullptr)
        return FAILED(hr) ? hr : E_FAIL;
    VARIANT_BOOL byLayer = VARIANT_FALSE, byBlock = VARIANT_FALSE;
    color->IsByLayer(&byLayer);
    color->IsByBlock(&byBlock);
    if (byLayer == VARIANT_TRUE)
        return NewTextGroupCode(i_ipCode, CComBSTR(u"ByLayer"));
    if (byBlock == VARIANT_TRUE)
        return NewTextGroupCode(i_ipCode, CComBSTR(u"ByBlock"));
    // The index starts at -1, which is what gets stored if the lookup writes nothing.
    LONG rgb = 0, index = -1;
    color->get_RGB(&rgb);
    CKvColIndexMap::GetColIndexByRGB(static_cast<COLORREF>(rgb), &index);
    return i_ipCode->SetIntValue(index);
}

} // namespace

namespace pravel::entity {

HRESULT DrawEntity(IKvDbEntity* i_ipSelf, IKvAttribData* i_ipAtt, IKvDispData* i_ipDisp,
                   const KvEntityBox& i_Box, IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    KVGIDEVICESTATE state = IKVGI_NORMAL;
    // Drag state is checked before the display data, so the entity's own Drag runs even when there
    // is none. If the state cannot be read, normal drawing goes on.
    if (SUCCEEDED(i_ipDevice->GetDeviceState(&state)) && state == IKVGI_DRAG)
        return i_ipSelf->Drag(i_ipDevice);
    if (i_ipDisp == nullptr)
        return S_OK;
    // Generation comes before the screen test because the box is held by reference: if Generate
    // updates that box, the test already sees the new extents.
    GenerateWhenEmpty(i_ipSelf, i_ipDisp);
    if (!OnScreen(i_ipDevice, i_Box))
        return S_OK;
    // Without attribute data the entity is drawn; with it, SetDrawParaEx both prepares the device
    // and may veto the drawing by clearing the flag.
    BOOL draw = TRUE;
    if (i_ipAtt != nullptr)
        i_ipAtt->SetDrawParaEx(i_ipDevice, &draw);
    if (draw) {
        // The result of Draw is ignored, so the pop runs after a failed draw too and the device's
        // stack stays balanced.
        i_ipDevice->PushPenDrawPara();
        i_ipDisp->Draw(i_ipDevice);
        i_ipDevice->PopPenDrawPara();
    }
    return S_OK;
}

// Follows the same gates as DrawEntity, but only asks the attributes whether drawing is allowed
// and pushes no pen parameters.
HRESULT DragEntity(IKvDbEntity* i_ipSelf, IKvAttribData* i_ipAtt, IKvDispData* i_ipDisp,
                   const KvEntityBox& i_Box, IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    if (i_ipDisp == nullptr)
        return S_OK;
    GenerateWhenEmpty(i_ipSelf, i_ipDisp);
    if (!OnScreen(i_ipDevice, i_Box))
        return S_OK;
    BOOL draw = TRUE;
    if (i_ipAtt != nullptr)
        i_ipAtt->CanbeDraw2(i_ipDevice, &draw);
    if (draw)
        i_ipDisp->Drag(i_ipDevice);
    return S_OK;
}

HRESULT ReadDispDataBox(IKvDispData* i_ipDisp, KvEntityBox& io_Box) {
    CComPtr<IBox> box;
    HRESULT hr = i_ipDisp->GetBox(&box);
    if (FAILED(hr) || box == nullptr)
        return FAILED(hr) ? hr : E_FAIL;
    // The corners go into a local box first, so a failure halfway cannot leave the caller with a
    // new minimum and an old maximum.
    KvEntityBox read;
    hr = box->GetMinPosCoord(&read.dMinX, &read.dMinY, nullptr);
    if (SUCCEEDED(hr))
        hr = box->GetMaxPosCoord(&read.dMaxX, &read.dMaxY, nullptr);
    if (SUCCEEDED(hr))
        io_Box = read;
    return hr;
}

HRESULT CalBoxOf(IKvDbEntity* i_ipSelf, IKvAttribData* i_ipAtt, IKvDispData* i_ipDisp, KvEntityBox& io_Box) {
    if (i_ipDisp == nullptr)
        return S_FALSE;
    GenerateWhenEmpty(i_ipSelf, i_ipDisp);
    // Only the exact result S_FALSE hides the entity; an error code from ResetBox does not. The
    // box is read afterwards because ResetBox has to run first.
    if (i_ipDisp->ResetBox() == S_FALSE && i_ipAtt != nullptr)
        i_ipAtt->SetHideFlag(TRUE);
    // A failed read is not reported: the caller's box keeps its previous values and the function
    // still returns S_OK.
    ReadDispDataBox(i_ipDisp, io_Box);
    return S_OK;
}

// The output is cleared first and filled only on full success, so after a later failure it is
// null. Detach passes the reference on, and the caller must release it.
HRESULT NewBoxObject(const KvEntityBox& i_Box, IBox** o_ppBox) {
    if (o_ppBox == nullptr)
        return E_POINTER;
    *o_ppBox = nullptr;
    CComPtr<IBox> box;
    HRESULT hr = KvCreateMathObject(MoBox, &box);
    if (SUCCEEDED(hr))
        hr = box->SetMaxPosCoord(i_Box.dMaxX, i_Box.dMaxY, 0.0);
    if (SUCCEEDED(hr))
        hr = box->SetMinPosCoord(i_Box.dMinX, i_Box.dMinY, 0.0);
    if (SUCCEEDED(hr))
        *o_ppBox = box.Detach();
    return hr;
}

HRESULT CopyEntityPart(IKvDbObject* i_ipSource, IKvAttribData* i_ipAtt, IKvDispData* i_ipDisp,
                       KvEntityBox& io_Box) {
    CComPtr<IKvDbEntity> source;
    // A source that is not an entity has no box or attributes to offer, so this counts as success
    // with nothing copied.
    if (FAILED(i_ipSource->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&source))))
        return S_OK;
    CComPtr<IBox> box;
    KvEntityBox read;
    if (SUCCEEDED(source->GetBox(&box)) && box != nullptr &&
        SUCCEEDED(box->GetMaxPosCoord(&read.dMaxX, &read.dMaxY, nullptr)) &&
        SUCCEEDED(box->GetMinPosCoord(&read.dMinX, &read.dMinY, nullptr))) {
        io_Box = read;
        if (i_ipDisp != nullptr)
            i_ipDisp->SetBox(read.dMinX, read.dMinY, read.dMaxX, read.dMaxY);
    }
    CComPtr<IKvAttribData> att;
    if (i_ipAtt != nullptr && SUCCEEDED(source->GetAttData(&att)) && att != nullptr)
        i_ipAtt->CopyFrom(att);
    // The source's display items are not copied. If IsEmpty reports true after this, the next draw
    // or drag regenerates them from the entity.
    if (i_ipDisp != nullptr)
        i_ipDisp->Clear();
    return S_OK;
}

// The angle reaches the matrix unconverted, unlike in ArrayRectOf, which takes degrees.
HRESULT RotateEntity(IKvDbEntity* i_ipSelf, IXYZ* i_ipBasePt, double i_dAng) {
    if (i_ipBasePt == nullptr)
        return E_INVALIDARG;
    return TransformBy(i_ipSelf, [&](IMatrix* mat) {
        const HRESULT hr = mat->Move(i_ipBasePt);
        return FAILED(hr) ? hr : mat->RotRndZ(i_dAng);
    });
}

HRESULT ScaleEntity(IKvDbEntity* i_ipSelf, IXYZ* i_ipBasePt, double i_dFactor) {
    if (i_ipBasePt == nullptr)
        return E_INVALIDARG;
    return TransformBy(i_ipSelf, [&](IMatrix* mat) { return mat->InitToScaleMat(i_ipBasePt, i_dFactor); });
}

HRESULT MirrorEntity(IKvDbEntity* i_ipSelf, IXYZ* i_ipPt1, IXYZ* i_ipPt2) {
    if (i_ipPt1 == nullptr || i_ipPt2 == nullptr)
        return E_INVALIDARG;
    // The mirror plane goes through the first point and uses the line's normal as its own. For
    // points (0,0) and (1,0), with a normal along Y, the plane is y = 0 and (2,3) lands on (2,-3).
    return TransformBy(i_ipSelf, [&](IMatrix* mat) {
        CComPtr<ILine> line;
        CComPtr<IVector> normal;
        CComPtr<IPlane> plane;
        HRESULT hr = KvCreateMathObject(MoLine, &line);
        if (SUCCEEDED(hr))
            hr = line->PutIXYZTwo(i_ipPt1, i_ipPt2);
        if (SUCCEEDED(hr))
            hr = line->GetNorm(0.0, &normal);
        if (SUCCEEDED(hr))
            hr = KvCreateMathObject(MoPlane, &plane);
        if (SUCCEEDED(hr))
            hr = plane->Set(i_ipPt1, normal);
        return FAILED(hr) ? hr : mat->InitToPlnMirrorMat(plane);
    });
}

HRESULT MoveEntity(IKvDbEntity* i_ipSelf, IXYZ* i_ipFromPt, IXYZ* i_ipToPt) {
    if (i_ipFromPt == nullptr || i_ipToPt == nullptr)
        return E_INVALIDARG;
    double fx = 0, fy = 0, fz = 0, tx = 0, ty = 0, tz = 0;
    i_ipFromPt->GetXYZ(&fx, &fy, &fz);
    i_ipToPt->GetXYZ(&tx, &ty, &tz);
    // The shift is target minus start: from (1,2,0) to (4,6,0) the offset is (3,4,0).
    return TransformBy(i_ipSelf, [&](IMatrix* mat) {
        CComPtr<IXYZ> offset;
        const HRESULT hr = NewPoint(tx - fx, ty - fy, tz - fz, offset);
        return FAILED(hr) ? hr : mat->Move(offset);
    });
}

HRESULT ArrayPolarOf(IKvDbEntity* i_ipSelf, LONG i_lCount, IXYZ* i_ipCentre, double i_dAngle,
                     IKvDbEntColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    // The count includes the original, so one or less needs no copies. The result is then S_OK
    // with a null collection, which callers must allow for.
    if (i_lCount <= 1)
        return S_OK;
    if (i_ipCentre == nullptr || i_lCount - 1 > kMaxArrayCopies)
        return E_INVALIDARG;
    // Dividing by the count, not by the count minus one, keeps a full turn from placing a copy on
    // the original. A count of 4 gives steps of a quarter of the angle and three clones.
    const double step = i_dAngle / i_lCount;
    CComPtr<IMatrix> mat;
    CComPtr<IKvDbEntColl> coll;
    HRESULT hr = KvCreateMathObject(MoMatrix, &mat);
    if (SUCCEEDED(hr))
        hr = KvCreateDbObject(DoEntColl, &coll);
    // The one matrix turns one step further for every copy.
    for (LONG i = 1; SUCCEEDED(hr) && i < i_lCount; ++i) {
        hr = mat->GetRotMat(i_ipCentre, 0.0, 0.0, step);
        if (SUCCEEDED(hr))
            hr = AppendTransformedClone(i_ipSelf, mat, coll);
    }
    if (FAILED(hr))
        return hr;
    *o_ppColl = coll.Detach();
    return S_OK;
}

HRESULT ArrayRectOf(IKvDbEntity* i_ipSelf, LONG i_lRows, LONG i_lCols, double i_dRowSpacing,
                    double i_dColSpacing, double i_dAngleDeg, IKvDbEntColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    if (i_lRows <= 0 || i_lCols <= 0 || (i_lRows == 1 && i_lCols == 1))
        return S_OK;
    // The product is widened to 64 bits before multiplying, so large row and column counts cannot
    // overflow and slip under the limit. The original's own cell is subtracted.
    if (static_cast<LONGLONG>(i_lRows) * i_lCols - 1 > kMaxArrayCopies)
        return E_INVALIDARG;
    // The built-in constant stays in use when the math service cannot be created.
    double pi = CMT::PI;
    CComPtr<MathConstService> consts;
    if (SUCCEEDED(KvCreateMathObject(MoMathConst, &consts)))
        consts->GetPI(&pi);
    const double angle = i_dAngleDeg * pi / 180.0;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    CComPtr<IKvDbEntColl> coll;
    HRESULT hr = KvCreateDbObject(DoEntColl, &coll);
    for (LONG r = 0; SUCCEEDED(hr) && r < i_lRows; ++r) {
        for (LONG c = 0; SUCCEEDED(hr) && c < i_lCols; ++c) {
            // This cell is the original itself.
            if (r == 0 && c == 0)
                continue;
            // The grid offset is turned by the array angle. At 90 degrees, with column spacing 10
            // and row spacing 5, row 1 and column 2 give u = 20, v = 5 and the offset (-5, 20).
            // Only the positions turn; the matrix holds just a move, so the clones are not
            // rotated.
            const double u = i_dColSpacing * c, v = i_dRowSpacing * r;
            // Offsets are measured from the original, not from the previous copy, so each cell
            // starts with a fresh matrix.
            CComPtr<IMatrix> mat;
            CComPtr<IXYZ> offset;
            hr = KvCreateMathObject(MoMatrix, &mat);
            if (SUCCEEDED(hr))
                hr = NewPoint(u * cosA - v * sinA, u * sinA + v * cosA, 0.0, offset);
            if (SUCCEEDED(hr))
                hr = mat->Move(offset);
            if (SUCCEEDED(hr))
                hr = AppendTransformedClone(i_ipSelf, mat, coll);
        }
    }
    if (FAILED(hr))
        return hr;
    *o_ppColl = coll.Detach();
    return S_OK;
}

// Points are appended to what the collection already holds. If no grip collection can be created,
// the call succeeds and adds nothing.
HRESULT StretchPointsOf(IKvDbEntity* i_ipSelf, IKvIXYZColl* io_ipPts) {
    if (io_ipPts == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvGripColl> grips;
    if (FAILED(KvCreateDbObject(DoGripColl, &grips)))
        return S_OK;
    i_ipSelf->GetGrips(nullptr, grips);
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvGrip> grip;
        CComPtr<IXYZ> pt;
        // Stopping here prevents an endless loop if GetNext fails without advancing the position.
        if (FAILED(grips->GetNext(&pos, &grip)) || grip == nullptr)
            break;
        if (SUCCEEDED(grip->get_Position(&pt)) && pt != nullptr)
            io_ipPts->AddTail(pt, nullptr);
    }
    return S_OK;
}

HRESULT ObjGroupCodes(SAFEARRAY** o_ppCodes) {
    if (o_ppCodes == nullptr)
        return E_INVALIDARG;
    // These are the codes GroupCodeOf answers, so both places must change together.
    static constexpr LONG kCodes[] = {8, 6, 62};
    SAFEARRAY* codes = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(std::size(kCodes)));
    if (codes == nullptr)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(std::size(kCodes)); ++i) {
        // SafeArrayPutElement takes a non-const pointer, hence the local copy of the constant.
        LONG code = kCodes[i];
        SafeArrayPutElement(codes, &i, &code);
    }
    *o_ppCodes = codes;
    return S_OK;
}

HRESULT GroupCodeOf(IKvAttribData* i_ipAtt, LONG i_lCode, IKvGroupCode** o_ppValue) {
    if (o_ppValue == nullptr)
        return E_INVALIDARG;
    // An unsupported code returns S_OK without touching the output, so callers should set their
    // pointer to null beforehand.
    if (i_lCode != 8 && i_lCode != 6 && i_lCode != 62)
        return S_OK;
    if (i_ipAtt == nullptr)
        return E_UNEXPECTED;
    CComPtr<IKvGroupCode> value;
    HRESULT hr = KvCreateDbObject(DoGroupCode, &value);
    if (FAILED(hr))
        return hr;
    if (i_lCode == 62) {
        hr = ColorGroupCode(i_ipAtt, value);
    } else {
        // A layer or line type that cannot be obtained is no error here: the name is passed on
        // unfilled.
        CComBSTR name;
        if (i_lCode == 8) {
            CComPtr<IKvLayer> layer;
            if (SUCCEEDED(i_ipAtt->get_Layer(&layer)) && layer != nullptr)
                layer->get_Name(&name);
        } else {
            CComPtr<IKvDbObject> obj;
            CComPtr<IKvLineType> lineType;
            if (SUCCEEDED(i_ipAtt->get_LineType(&obj)) && obj != nullptr &&
                SUCCEEDED(obj.QueryInterface(&lineType)))
                lineType->get_Name(&name);
        }
        hr = NewTextGroupCode(value, name);
    }
    if (FAILED(hr))
        return hr;
    *o_ppValue = value.Detach();
    return S_OK;
}

HRESULT PassValueTo(IUnknown* i_ipObj, LONG* o_plOut, LONG_PTR i_lValue) {
    if (i_ipObj == nullptr || i_lValue == 0)
        return S_OK;
    CComPtr<IKvValueReceiver> receiver;
    HRESULT hr = i_ipObj->QueryInterface(uuidof<IKvValueReceiver>(), reinterpret_cast<void**>(&receiver));
    if (FAILED(hr))
        return hr;
    // Written before the value is delivered, so it is set even if ReceiveValue fails, but not if
    // the object lacks the receiver interface.
    if (o_plOut != nullptr)
        *o_plOut = 32;
    return receiver->ReceiveValue(i_lValue);
}

} // namespace pravel::entity
