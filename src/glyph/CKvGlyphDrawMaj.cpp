/*
 * Sends pen, font and text calls to the device, gathering character and string glyphs into runs
 * first. Draw fixes a run's start at its first glyph and queues the glyphs in the shared list
 * until the row changes, a paragraph or composite character comes, or the text ends; DrawList then
 * joins their text and advances into one call. The setters pass their value straight on and ignore
 * a null device.
 */
#include "src/glyph/CKvGlyphDrawMaj.h"

#include "host/idl/IKvGiDevice.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvFontAccess.h"

double CKvGlyphDrawMaj::dCurX = 0.0;
double CKvGlyphDrawMaj::dCurY = 0.0;
double CKvGlyphDrawMaj::m_dPaperScale = 1.0;
KvGlyphList CKvGlyphDrawMaj::m_DrawList;

CKvGlyphDrawMaj::~CKvGlyphDrawMaj() {
    m_DrawList.clear();
}

void CKvGlyphDrawMaj::SetPenColor(DWORD color, IKvGiDevice* device) {
    if (device == nullptr)
        return;
    // The flags are tested in turn, so a colour carrying both the layer and the block flag takes
    // the layer colour, and its RGB part goes unused.
    if ((color & kGlyphColorByLayer) != 0)
        device->UseLayerColor();
    else if ((color & kGlyphColorByBlock) != 0)
        device->UseBlockColor();
    else if ((color & kGlyphColorForeground) != 0)
        device->UseBkGrndModePenColor();
    else
        device->SetPenColor(color & kGlyphColorRGBMask);
}

void CKvGlyphDrawMaj::SetFontHeight(double height, IKvGiDevice* device) {
    // The scale is read at the moment of the call: with a scale of 2 a height of 3.5 goes out as
    // 7, and a later change of scale leaves that height as it was.
    if (device != nullptr)
        device->SetFontHeight(m_dPaperScale * height);
}

void CKvGlyphDrawMaj::SetFontWidthRatio(double ratio, IKvGiDevice* device) {
    if (device != nullptr)
        device->SetFontWidthRatio(ratio);
}

void CKvGlyphDrawMaj::SetIfThick(LONG thick, IKvGiDevice* device) {
    if (device != nullptr)
        device->SetFontBold(thick);
}

void CKvGlyphDrawMaj::SetIfOblique(bool italic, IKvGiDevice* device) {
    if (device != nullptr)
        device->SetFontItalic(italic ? TRUE : FALSE);
}

BYTE CKvGlyphDrawMaj::GetCharSet(const WCHAR* fontName, int kind) {
    CString eName;
    CString cName;
    // The other kind keeps the engine's current font where there is one: making its default current only to
    // read this kind's character set had the next text switch it back.
    const bool isE = kind == FONTKIND_E;
    // The fallback fills both names, but the next line overwrites the one asked about, so only the
    // other kind's default survives.
    if (!KvGetCurFont(isE ? FONTKIND_C : FONTKIND_E, isE ? &cName : &eName, nullptr))
        KvGetDefaultFontNames(&eName, &cName);
    (isE ? eName : cName) = CString(fontName);
    // The default stays in place when the pair cannot be made current.
    BYTE charSet = kDefaultCharSet;
    if (KvSetCurEAndCFont(eName, cName))
        KvGetCurFont(kind, nullptr, &charSet);
    return charSet;
}

void CKvGlyphDrawMaj::SetFont(const WCHAR* fontName, int kind, IKvGiDevice* device) {
    if (device == nullptr)
        return;
    device->SetFontCharSet(GetCharSet(fontName, kind));
    device->SetFontName(fontName);
}

void CKvGlyphDrawMaj::Draw(CKvGlyph* glyph, IKvGiDevice* device) {
    if (glyph == nullptr)
        return;
    if (CKvGlyphTools::IsTrueTypeChar(glyph) || CKvGlyphTools::IsStringGlyph(glyph)) {
        CKvGlyph* last = m_DrawList.empty() ? nullptr : m_DrawList.back();
        auto startRun = [glyph] { glyph->GetRootPos(dCurX, dCurY); };
        if (last == nullptr)
            startRun();
        const bool sameRow = last == nullptr || CKvGlyphTools::IsInSameRow(last, glyph);
        // A glyph whose right neighbour is itself ends the text; no later glyph would flush the
        // run, so it is drawn at once.
        const bool lastOfText = glyph->Right(false) == glyph;
        // The old run must go out before the new glyph is queued and before the start moves,
        // because DrawList reads both the list and dCurX and dCurY.
        if (!sameRow)
            DrawList(device);
        m_DrawList.push_back(glyph);
        if (!sameRow)
            startRun();
        if (lastOfText)
            DrawList(device);
        return;
    }
    // Pending characters go out before the paragraph or composite draws itself, which keeps the
    // drawing order and ends the run there.
    if (CKvGlyphTools::IsParagraph(glyph) || CKvGlyphTools::IsCompChar(glyph))
        DrawList(device);
    glyph->Draw(device);
}

void CKvGlyphDrawMaj::DrawList(IKvGiDevice* device) {
    if (m_DrawList.empty())
        return;
    std::u16string text;
    double length = 0.0;
    for (CKvGlyph* glyph : m_DrawList) {
        std::u16string chars;
        glyph->GetText(chars);
        text += chars;
        length += glyph->GetAdvance();
    }
    const CKvGlyph* first = m_DrawList.front();
    // Emptied before the device check, so a null device drops the run instead of leaving it to
    // join the next one. The first glyph stays usable because the list does not own it.
    m_DrawList.clear();
    if (device == nullptr)
        return;
    // Lengths count UTF-16 units, so a surrogate pair counts as two here and in the call below.
    CComBSTR run(static_cast<int>(text.size()), text.c_str());
    // The device places text by its baseline: the run starts at the first glyph's top-left corner.
    const double baseline = dCurY - first->GetHeight() * first->GetBaseRatio();
    device->DrawString(run, dCurX, baseline, length, first->GetBaseRatio(), nullptr,
                       static_cast<LONG>(text.size()));
}
