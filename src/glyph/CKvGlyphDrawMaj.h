// CKvGlyphDrawMaj, the static drawing utilities of the glyph tree: pen colour from an encoded colour, font
// height under the paper scale, font name with its character set, and the run list that batches the TrueType
// characters of one row into one device text call.
//
// The statics are shared by every text, so drawing is not re-entrant: one text is drawn at a time, on the
// host's user-interface thread.
#pragma once

#include "platform/com/Types.h"
#include "src/glyph/KvGlyphList.h"

#include <list>

struct IKvGiDevice;
class CKvGlyph;

// The character set a font takes when the font engine cannot tell it (GDI's DEFAULT_CHARSET: chosen by name).
inline constexpr BYTE kDefaultCharSet = 1;

class CKvGlyphDrawMaj {
public:
    CKvGlyphDrawMaj() = default;
    // Destroying any object of the class empties the run list.
    virtual ~CKvGlyphDrawMaj();

    // Bit 31 of the encoded colour: UseLayerColor; bit 30: UseBlockColor; bit 29: UseBkGrndModePenColor;
    // otherwise SetPenColor with the low 24 bits.
    static void SetPenColor(DWORD color, IKvGiDevice* device);
    // The device's font height: the paper scale times the given height.
    static void SetFontHeight(double height, IKvGiDevice* device);
    static void SetPaperScale(double scale) { m_dPaperScale = scale; }
    static void SetFontWidthRatio(double ratio, IKvGiDevice* device);
    static void SetIfThick(LONG thick, IKvGiDevice* device);
    static void SetIfOblique(bool italic, IKvGiDevice* device);
    // The character set of the named font of the given kind (eFontKind: 2 E, 1 C): the name is made current
    // in the font engine for its kind (which stays so) beside the engine's current font of the other kind
    // (the font library's default of that kind while there is none), and the current font's character set
    // is returned. kDefaultCharSet without a font engine.
    static BYTE GetCharSet(const WCHAR* fontName, int kind);
    // The device's character set from GetCharSet, then its font name.
    static void SetFont(const WCHAR* fontName, int kind, IKvGiDevice* device);
    // Draws a glyph, batching TrueType characters of one row in the run list.
    static void Draw(CKvGlyph* glyph, IKvGiDevice* device);

    // Where the current run starts (absolute).
    static double dCurX;
    static double dCurY;
    static double m_dPaperScale;
    // TrueType character glyphs of one row waiting to be drawn together; not owned.
    static KvGlyphList m_DrawList;

protected:
    // Flushes the run list: its characters are drawn as one device string at the run's start, with the run's
    // total advance as its length, and the list is emptied.
    static void DrawList(IKvGiDevice* device);
};
