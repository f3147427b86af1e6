/*
 * Gathers a symbol's pieces other than texts, has the host trace the outline around them and wraps
 * that outline in a solid, which is later painted ahead of the symbol. A caller that already knows
 * the outline can skip the tracing: it appends rings of points to a curve collection and passes
 * that to the same solid maker the traced path ends in. Building and painting share nothing but
 * the solid.
 */
#include "src/dim/geom/KvBlankingBorder.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvOutlineTracer.h"
#include "host/idl/IKvPrintManager.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

namespace {

constexpr DWORD kPaperColor = 0xFFFFFF;

// The flag starts at 0, so without a print manager the answer is false and the border is painted
// in the background colour.
bool IsPrintOutput() {
    LONG printing = 0;
    if (CComPtr<IKvPrintManager> manager = KvPrintManager())
        manager->IsPrintOutput(&printing);
    return printing != 0;
}

} // namespace

HRESULT BuildBlankingBorder(IKvDispDataPieces* i_ipDispData, IXYZ* i_ipOutsidePt, IKvDbSolid** o_ppSolid) {
    if (i_ipDispData == nullptr || i_ipOutsidePt == nullptr || o_ppSolid == nullptr)
        return E_FAIL;
    CComPtr<IKvDbEntColl> pieces;
    CComPtr<IKvDbObjColl> shaping;
    if (FAILED(i_ipDispData->GetPieceColl(&pieces)) || pieces == nullptr ||
        FAILED(KvCreateDbObject(DoObjColl, &shaping)) || shaping == nullptr)
        return E_FAIL;
    ULONG count = 0;
    LONG_PTR pos = 0;
    pieces->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        // A failed step ends the walk but not the build: the pieces gathered so far still shape
        // the border.
        if (FAILED(pieces->GetNext(&pos, &piece)))
            break;
        if (CComQIPtr<IKvDbText>(piece) != nullptr)
            continue;
        if (CComQIPtr<IKvDbObject> object(piece); object != nullptr) {
            shaping->AddTail(object, nullptr);
            ++count;
        }
    }
    // Nothing to blank behind: no solid rather than one of no area.
    if (count == 0)
        return S_FALSE;
    CComPtr<IKvOutlineTracer> tracer;
    if (FAILED(KvCreateMathObject(MoObj29, &tracer)) || tracer == nullptr)
        return E_FAIL;
    tracer->SetObjects(shaping);
    CComPtr<IKvGeCurveColl> boundary;
    // Any result but S_OK becomes E_FAIL, so S_FALSE from this function keeps its one meaning,
    // that no piece shapes a border.
    if (tracer->TraceOutline(i_ipOutsidePt, kKvOutlineOuter, &boundary) != S_OK || boundary == nullptr)
        return E_FAIL;
    return KvNewBlankingSolid(boundary, o_ppSolid);
}

// One HRESULT runs through the steps: the first failure skips the rest and is returned. The append
// comes last, so a polyline that could not be filled is not added. A null array is accepted with a
// count of 0.
HRESULT KvAddRingLoop(IKvGeCurveColl* io_ipLoops, const XYZ* i_pPts, std::size_t i_nPts) {
    if (io_ipLoops == nullptr || (i_pPts == nullptr && i_nPts != 0))
        return E_POINTER;
    CComPtr<IGePolyline> poly;
    HRESULT hr = KvCreateMathObject(MoGePolyline, &poly);
    if (SUCCEEDED(hr) && poly == nullptr)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = poly->SetVertexCount(static_cast<LONG>(i_nPts));
    // The polyline copies each vertex: one point carries them all.
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(hr) && (pt = KvDimGeom::NewPt(XYZ())) == nullptr)
        hr = E_OUTOFMEMORY;
    for (std::size_t i = 0; i < i_nPts && SUCCEEDED(hr); ++i)
        if (SUCCEEDED(hr = pt->PutXYZ(i_pPts[i].x, i_pPts[i].y, i_pPts[i].z)))
            hr = poly->SetVertexAt(static_cast<LONG>(i), pt);
    // Closing supplies the edge from the last vertex back to the first, so four corners are enough
    // for a four-sided ring.
    if (SUCCEEDED(hr))
        hr = poly->SetClosed(VARIANT_TRUE);
    CComQIPtr<IGeCurve> curve(poly);
    if (SUCCEEDED(hr))
        hr = curve != nullptr ? io_ipLoops->AddTail(curve, nullptr) : E_NOINTERFACE;
    return hr;
}

HRESULT KvNewBlankingSolid(IKvGeCurveColl* i_ipLoops, IKvDbSolid** o_ppSolid) {
    if (i_ipLoops == nullptr || o_ppSolid == nullptr)
        return E_FAIL;
    CComPtr<IKvDbSolid> solid;
    if (FAILED(KvCreateDbObject(DoDbSolid, &solid)) || solid == nullptr)
        return E_FAIL;
    // The colour is best effort: a solid that gives no attribute data is still returned.
    if (CComQIPtr<IKvDbEntity> entity(solid); entity != nullptr) {
        CComPtr<IKvAttribData> att;
        if (SUCCEEDED(entity->GetAttData(&att)) && att != nullptr)
            att->put_RGBColor(0);
    }
    // The slot is written only after the loops are taken. Detach hands over the reference without
    // releasing what the slot held, so it should come in empty.
    if (FAILED(solid->SetLooplist(i_ipLoops)))
        return E_FAIL;
    *o_ppSolid = solid.Detach();
    return S_OK;
}

void DrawBlankingBorder(IKvGiDevice* i_ipDevice, IUnknown* i_ipSolid) {
    if (i_ipDevice == nullptr || i_ipSolid == nullptr)
        return;
    KVGIDEVICESTATE state = IKVGI_NORMAL;
    i_ipDevice->GetDeviceState(&state);
    if (state == IKVGI_HIGHLIGHT || state == IKVGI_DRAG)
        return;
    // Nothing returns between this push and the pop at the end; an early exit added here would
    // leave the device's pen state stacked.
    i_ipDevice->PushPenState();
    i_ipDevice->EnablePenState(FALSE, TRUE, FALSE);
    DWORD pen = 0;
    i_ipDevice->GetPenColor(&pen);
    CComPtr<IKvGiPrintDevice> print;
    // The print branch needs both print output and a device offering the print interface;
    // otherwise the pointer stays null and the background colour is used.
    if (IsPrintOutput())
        i_ipDevice->QueryInterface(uuidof<IKvGiPrintDevice>(), reinterpret_cast<void**>(&print));
    if (print != nullptr) {
        // The pen is set white with the conversions off, so it stays white where printing turns colours to
        // black.
        BOOL blackPrint = FALSE;
        i_ipDevice->GetBlackPrint(&blackPrint);
        i_ipDevice->SetBlackPrint(FALSE);
        BOOL whiteToBlack = FALSE;
        print->GetWhiteToBlackState(&whiteToBlack);
        print->SetWhiteToBlackState(FALSE);
        print->SetPenColor(kPaperColor);
        // Both conversions are put back before drawing, as they matter only while the pen colour
        // is being set.
        print->SetBlackPrint(blackPrint);
        print->SetWhiteToBlackState(whiteToBlack);
    } else {
        DWORD background = 0;
        i_ipDevice->GetBkColor(&background);
        i_ipDevice->SetPenColor(background);
    }
    if (CComQIPtr<IKvDisplay> display(i_ipSolid); display != nullptr) {
        display->EscapeDrawAttrib(TRUE);
        display->Draw(i_ipDevice);
    }
    i_ipDevice->SetPenColor(pen);
    i_ipDevice->PopPenState();
}
