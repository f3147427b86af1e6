/*
 * Draws one symbol text through an entity that outlives the call in the caller's slot. If text,
 * height, angle and style are unchanged, the entity is only moved and recoloured; otherwise it is
 * refilled in place rather than replaced.
 */
#include "src/dim/coord/KvSymbolText.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/entity/KvHostObjects.h"

namespace pravel::dim {

void AddSymbolText(IKvDispData* io_ipDisp, IKvAttribData* i_ipEntityAtt, IKvDimStyle* i_ipStyle,
                   const std::u16string& i_Text, const XYZ& i_At, double i_dH, double i_dAng,
                   CComPtr<IKvDbText>& io_ipText) {
    CComPtr<IKvAttribData> att;
    CComPtr<IXYZ> at = KvDimGeom::NewPt(i_At);
    if (at == nullptr || i_ipStyle == nullptr || FAILED(KvCreateDbObject(DoAttribData, &att)) ||
        att == nullptr)
        return;
    // Working on a copy keeps the text colour out of the entity's own attributes; if the style
    // gives no colour, the copied one stays.
    att->CopyFrom(i_ipEntityAtt);
    if (CComPtr<IKvColor> colour; SUCCEEDED(i_ipStyle->GetTxtColor(&colour)) && colour != nullptr)
        att->put_Color(colour);
    const CComPtr<IKvTxtStyle> txtStyle = KvDimGeom::TxtStyleOf(i_ipStyle);
    // Decided before an entity is created, so a new one is never taken for reusable and does get
    // filled.
    const bool reuse =
        io_ipText != nullptr && IsTextEntChanged(io_ipText, i_Text, i_dH, i_dAng, txtStyle) == 0;
    if (io_ipText == nullptr && (FAILED(KvCreateDbObject(DoDbText, &io_ipText)) || io_ipText == nullptr))
        return;
    CComQIPtr<IKvDbEntity> entity(io_ipText);
    if (entity == nullptr)
        return;
    // The comparison above doesn't cover the position, so it is set on a reused entity too.
    io_ipText->SetInsertPt(at);
    if (!reuse) {
        io_ipText->SetTextHeight(i_dH);
        io_ipText->SetAreaHeight(0.0);
        io_ipText->SetAreaWidth(0.0);
        io_ipText->SetTxtStyle(txtStyle);
        io_ipText->SetTextAlign(4);
        io_ipText->SetRotation(i_dAng);
        // A kept entity still holds its former string, which must go before the new one is added.
        io_ipText->ClearContents();
        CComBSTR content(static_cast<int>(i_Text.size()), i_Text.c_str());
        io_ipText->AddString(content);
        io_ipText->SetHideFlag(0);
    }
    entity->SetAttData(att);
    entity->Generate();
    AddDispPiece(io_ipDisp, entity);
}

} // namespace pravel::dim
