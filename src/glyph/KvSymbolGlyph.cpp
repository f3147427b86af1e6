/*
 * Sizes and draws a glyph from its embedded entity: composing regenerates the entity where needed
 * before measuring its box, and drawing puts the entity before the base glyph's own drawing.
 */
#include "src/glyph/KvSymbolGlyph.h"

#include "host/idl/IKvDbEntity.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/KvEmbeddedEntity.h"

void KvRegenerateNatural(IKvDbEntity* i_ipEntity, int i_iMode, bool& io_bPressed) {
    if (i_iMode == 1 || io_bPressed)
        i_ipEntity->Generate();
    // Cleared in mode 1 too: a caller that then presses the entity must set it again, or the next
    // composition in another mode skips Generate and measures the pressed shape.
    io_bPressed = false;
}

void KvTakeEmbeddedSize(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity) {
    double width = 0.0, height = 0.0;
    if (KvMeasureEmbedded(i_ipEntity, width, height)) {
        io_Glyph.SetHeight(height);
        io_Glyph.SetWidth(width);
    }
    io_Glyph.SetBaseRatio(1.0);
}

bool KvComposeNatural(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity, int i_iMode, bool& io_bPressed) {
    KvRegenerateNatural(i_ipEntity, i_iMode, io_bPressed);
    KvTakeEmbeddedSize(io_Glyph, i_ipEntity);
    return i_iMode == 1;
}

void KvDrawSymbolGlyph(CKvCompChar& io_Glyph, IKvDbEntity* i_ipEntity, IKvGiDevice* i_ipDevice) {
    io_Glyph.SetOpenFlag(1);
    KvDrawEmbeddedByBox(io_Glyph, i_ipEntity, i_ipDevice);
    io_Glyph.SetOpenFlag(0);
    // The qualified name bypasses any override of Draw in derived classes.
    io_Glyph.CKvGlyph::Draw(i_ipDevice);
}
