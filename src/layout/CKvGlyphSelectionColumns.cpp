// The arrow keys of CKvGlyphSelection: in a horizontal text they step along the row (left, right) and across
// the rows (up, down); in a vertical text the columns take the place of the rows, so up and down step along
// the reading order and left and right across the columns, the next column lying to the left.
#include "src/layout/CKvGlyphSelection.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

bool CKvGlyphSelection::IsColumnText() const {
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(m_pStart);
    return paragraph != nullptr && paragraph->IsColumnLayout();
}

void CKvGlyphSelection::MoveLeft(int const&, LONG const& type) {
    IsColumnText() ? StepDown(type) : StepLeft(type);
}

void CKvGlyphSelection::MoveRight(int const&, LONG const& type) {
    IsColumnText() ? StepUp(type) : StepRight(type);
}

void CKvGlyphSelection::MoveUp(int const&, LONG const& type) {
    IsColumnText() ? StepLeft(type) : StepUp(type);
}

void CKvGlyphSelection::MoveDown(int const&, LONG const& type) {
    IsColumnText() ? StepRight(type) : StepDown(type);
}
