// CKvTxtUndoInfo, one snapshot of a text under in-place editing: the whole text as library markup, the
// text-level settings the editor changes (style, rotation, alignment, fit mode) and the selection (its type,
// the root positions of its ends and the current attribute).
//
// The snapshot holds a counted reference to the text style, so that restoring it never hands back a style
// that is gone.
#pragma once

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/GlyphAtt.h"

// Where a selection end stands in the tree: the paragraph (from 0; -1 the chapter) and the glyph in it (from
// 0; -1 the paragraph node). Glyphs that share a root position (a text's first glyph, its paragraph and the
// chapter) are told apart by it when the text is restored.
struct CKvTxtUndoPlace {
    long lParagraph = -1;
    long lItem = -1;
    bool bKnown = false;
};

// The selection part of a snapshot.
struct CKvTxtUndoSelInfo {
    LONG lSelType = 1;
    double dStartX = 0.0;
    double dStartY = 0.0;
    double dEndX = 0.0;
    double dEndY = 0.0;
    GlyphAtt Att;
    CKvTxtUndoPlace StartPlace;
    CKvTxtUndoPlace EndPlace;
};

class CKvTxtUndoInfo {
public:
    // Positions and the rotation are equal within this distance.
    static constexpr double kTolerance = 1e-5;

    // Equal for the undo stack: markup exactly, rotation and positions within the tolerance, alignment, fit
    // mode, style and selection type exactly; with mode 2 (a range) also the attributes (IsNearlyEqual); any
    // mode but 1 and 2 never equal.
    bool IsSame(const CKvTxtUndoInfo& other, LONG mode) const;

    CString sMarkup;
    CComPtr<IKvTxtStyle> ipTxtStyle;
    double dRotation = -1.0;
    int iAlign = 0;
    int iFitMode = 0;
    CKvTxtUndoSelInfo Sel;
};
