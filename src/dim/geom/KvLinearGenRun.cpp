/*
 * Fills the state that the steps of one generation run share. StartGenRun has to come before
 * SetPieceColor, which copies from and into the attribute data created there. The run's style must
 * be set before SetRunTexts and SetPieceColor, as both call it without a check.
 */
#include "src/dim/geom/KvLinearGenRun.h"

#include "host/idl/IKvColor.h"
#include "src/dim/base/KvGeneratedLineType.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <utility>

using namespace KvDimGeom;

namespace {

void SetColor(IKvAttribData* io_ipAtt, IKvAttribData* i_ipFrom, IKvDimStyle* i_ipStyle,
              HRESULT (IKvDimStyle::*i_Get)(IKvColor**)) {
    // Starting from a full copy drops the colour of the group built before. When the style yields
    // no colour, the one copied from the line attributes remains.
    io_ipAtt->CopyFrom(i_ipFrom);
    CComPtr<IKvColor> color;
    if (SUCCEEDED((i_ipStyle->*i_Get)(&color)) && color != nullptr)
        io_ipAtt->put_Color(color);
}

} // namespace

namespace pravel::dim {

HRESULT StartGenRun(KvLinearGenRun& io_Run, IKvAttribData* i_ipEntityAtt) {
    if (FAILED(KvCreateDbObject(DoAttribData, &io_Run.lineAttrib)) || io_Run.lineAttrib == nullptr ||
        FAILED(KvCreateDbObject(DoAttribData, &io_Run.pieceAttrib)) || io_Run.pieceAttrib == nullptr)
        return E_OUTOFMEMORY;
    io_Run.lineAttrib->CopyFrom(i_ipEntityAtt);
    if (CComPtr<IKvDbObject> lt = KvGeneratedLineType(i_ipEntityAtt); lt != nullptr)
        io_Run.lineAttrib->put_LineType(lt);
    // Copied only after the line type is in place, so that the pieces get it too.
    io_Run.pieceAttrib->CopyFrom(io_Run.lineAttrib);
    io_Run.tol = SysTol();
    return S_OK;
}

void SetRunTexts(KvLinearGenRun& io_Run, std::u16string i_Text, std::u16string_view i_Note, double i_dPaper) {
    io_Run.text = std::move(i_Text);
    io_Run.note = std::u16string(i_Note);
    io_Run.style->GetTxtStyle(&io_Run.txtStyle);
    io_Run.scale = StyleDouble(io_Run.style, &IKvDimStyle::GetScale);
    io_Run.paper = i_dPaper;
    // Reads the paper scale stored just above, so that assignment must stay first.
    io_Run.h = TextHeight(io_Run.style, io_Run.paper);
}

void SetPieceColor(KvLinearGenRun& io_Run, HRESULT (IKvDimStyle::*i_Get)(IKvColor**)) {
    SetColor(io_Run.pieceAttrib, io_Run.lineAttrib, io_Run.style, i_Get);
}

} // namespace pravel::dim
