// What the process-planning layout reads of a weld glyph and of a geometric tolerance glyph besides their
// size and kind: the weld's symbol codes and texts, the tolerance frame's top and bottom notes. The glyph
// kinds answer them through these faces; the row placement gives the symbols their own vertical extents by
// what they show above and below their middle.
#pragma once

#include "platform/com/CString.h"
#include "src/glyph/GlyphInfo.h"

class KvWeldGlyphFace {
public:
    virtual ~KvWeldGlyphFace() = default;
    // The weld's symbol codes and texts, as the creator passed them.
    virtual WeldGlyphInfo GetWeldInfo() const = 0;
};

class KvGeoTolGlyphFace {
public:
    virtual ~KvGeoTolGlyphFace() = default;
    virtual CString GetTopNote() const = 0;
    virtual CString GetDownNote() const = 0;
};
