// The steps the drafting-symbol glyphs (the frame, the weld symbol and the roughness symbol) take alike
// around the entity each embeds: the natural size measured again before a composition, the glyph sized to
// the entity's box, the entity drawn in the glyph's place, and the overrides every symbol in a text takes
// from it.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComVariant.h"

struct IKvDbEntity;
struct IKvGiDevice;
class CKvCompChar;

// The opening of a symbol glyph's composition: the entity generates again when it was pressed or is about to
// be (mode 1), so that its natural size is measured; it counts as pressed no more.
void KvRegenerateNatural(IKvDbEntity* i_ipEntity, int i_iMode, bool& io_bPressed);
// The glyph sized to the entity's box (unchanged when the entity has none), the symbol standing on the
// baseline (base ratio 1). The glyph keeps this natural size in a compressed row too: the row presses the
// places of its glyphs by the same factors, as for every composite.
void KvTakeEmbeddedSize(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity);
// Both: the natural composition of a glyph sized to its entity's box; whether the entity is to be pressed
// now (mode 1).
bool KvComposeNatural(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity, int i_iMode, bool& io_bPressed);
// The entity with the top-left corner of its box at the glyph's place, then the plain glyph drawing.
void KvDrawSymbolGlyph(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity, IKvGiDevice* i_ipDevice);

// The override keys of a symbol kind that a glyph sets.
struct KvSymbolGlyphKeys {
    LONG lTxtHeight;
    LONG lTxtColor;
    LONG lSymbolColor;
    LONG lTxtStyle;
    LONG lScale;
};
// The overrides a symbol in a text takes from it: the text height, the colour of its texts and symbols
// (when there is one), the owner's text style (when there is one) and scale 1.
template <class Symbol>
void KvSetSymbolGlyphOverrides(Symbol* io_ipSymbol, const KvSymbolGlyphKeys& i_Keys, double i_dHeight,
                               IKvColor* i_ipColor, IKvTxtStyle* i_ipStyle) {
    io_ipSymbol->SetOverrideProperty(i_Keys.lTxtHeight, CComVariant(i_dHeight));
    if (i_ipColor != nullptr) {
        const CComVariant color(static_cast<IUnknown*>(i_ipColor));
        io_ipSymbol->SetOverrideProperty(i_Keys.lTxtColor, color);
        io_ipSymbol->SetOverrideProperty(i_Keys.lSymbolColor, color);
    }
    if (i_ipStyle != nullptr)
        io_ipSymbol->SetOverrideProperty(i_Keys.lTxtStyle, CComVariant(static_cast<IUnknown*>(i_ipStyle)));
    io_ipSymbol->SetOverrideProperty(i_Keys.lScale, CComVariant(1.0));
}
