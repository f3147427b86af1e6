// What the explodes of the text share: the paragraphs of a tree, the paragraph of a new text, copies of
// glyphs put into it, a copy of attribute data, the rotation of points about the insertion point, and the new
// text's markup written back and merged.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/CMatrix.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/KvParagraphsOf.h"
#include "src/idl/IKvDbText.h"

#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

// A rotation below this size counts as none.
inline constexpr double kKvExplodeNoRotation = 1e-9;

inline bool KvIsRotated(double i_dRotation) {
    return i_dRotation <= -kKvExplodeNoRotation || i_dRotation >= kKvExplodeNoRotation;
}

// The paragraph of the text's root; one is created, put first, updated and selected when there is none.
// Null when the text has no root.
CKvGlyphCompParagraph* KvEnsureParagraph(IKvDbText* i_ipText);

// Inserts copies of the glyphs into the paragraph in their order, each after the one inserted before; gives
// the last copy (null when none was made).
CKvGlyph* KvInsertCopies(CKvGlyphCompParagraph* i_pParagraph, const std::vector<CKvGlyph*>& i_Glyphs);

// A new attribute data object (DoAttribData) holding a copy of the entity's; null when there is none.
CComPtr<IKvAttribData> KvCopyAttData(IKvDbEntity* i_ipEntity);

// The turn by an angle about the z axis through a point, built from the host's matrix, vector and line.
class KvTurnAbout {
public:
    // No turn when the angle counts as none or the host cannot make the objects.
    KvTurnAbout(const XYZ& i_Centre, double i_dAngle);
    bool Active() const { return m_bActive; }
    XYZ Turned(XYZ i_Pt) const;

private:
    CMatrix m_Mat;
    bool m_bActive = false;
};

// A new host point at the coordinates.
CComPtr<IXYZ> KvNewPoint(const XYZ& i_Pt);
XYZ KvPointOf(IXYZ* i_ipPt);

// The text writes its tree as markup and stores it, lets its root update and merges its characters.
void KvStoreAndUnite(IKvDbText* i_ipText);

// Appends the entity to the collection.
void KvAppendTo(IKvDbEntColl* i_ipColl, IUnknown* i_ipEntity);

// Appends every entity of one collection to another, in order.
void KvAppendAll(IKvDbEntColl* i_ipTo, IKvDbEntColl* i_ipFrom);
