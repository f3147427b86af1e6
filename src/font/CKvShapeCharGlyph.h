// CKvShapeCharGlyph, the character glyph of a character drawn from a shape font (SHX or a built-in font).
//
// This holds what the glyph tree needs to tell shape characters from TrueType ones; the font engine
// adds the polylines from the shape interpreter, their generation and drawing.
#pragma once

#include "src/font/CKvCharGlyph.h"

class CKvShapeCharGlyph : public CKvCharGlyph {
public:
    CKvShapeCharGlyph() = default;
    ~CKvShapeCharGlyph() override = default;
};
