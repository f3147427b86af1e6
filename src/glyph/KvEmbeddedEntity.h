// What the composite characters that embed an entity of the library (special sign, geometric tolerance,
// roughness, weld) share: the colour and attribute-data set-up before the entity generates, the measure of
// its box, the pressing of its display data in a compressed row, and drawing it at the glyph's place.
//
// The entity lies in its own frame with the top-left corner of its box at the origin, so that translating
// the device to the glyph's position puts the entity where the glyph stands.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/GlyphAtt.h"

struct IKvGiDevice;
struct IMatrix;
struct IKvDbText;
struct IKvAttribData;
struct IKvDbObject;
class CKvGlyph;

// A new object of the host's factory by its number (a math object or a database object); null without a
// factory. The template queries it for the interface (null when it does not answer it).
CComPtr<IUnknown> KvNewHostObject(bool i_bMath, LONG i_lNumber);
template <class Q>
CComPtr<Q> KvNewHostObject(bool i_bMath, LONG i_lNumber) {
    CComPtr<Q> obj;
    if (CComPtr<IUnknown> created = KvNewHostObject(i_bMath, i_lNumber))
        created->QueryInterface(&obj);
    return obj;
}
// Whether the host's factory is installed, so that embedded objects can be made at all.
bool KvHasHostFactory();
// A new object of the host's factory list "DuradeziviDA" by its number, queried for the interface; null
// without a factory or when it cannot be made.
CComPtr<IUnknown> KvNewListObject(LONG i_lNumber);
template <class Q>
CComPtr<Q> KvNewListObject(LONG i_lNumber) {
    CComPtr<Q> obj;
    if (CComPtr<IUnknown> created = KvNewListObject(i_lNumber))
        created->QueryInterface(&obj);
    return obj;
}
// The colour an embedded entity takes: the attribute's, or the owner's text colour when it has none.
DWORD KvEmbeddedColorOf(const GlyphAtt& i_Att, IKvDbText* i_ipOwner);

// A new colour object of the host's factory holding the encoded colour; null without a factory.
CComPtr<IKvColor> KvNewEncodedColor(DWORD i_dwColor);
// The line type of the owner text's attribute data; null without one.
CComPtr<IKvDbObject> KvOwnerLineType(IKvDbText* i_ipOwner);
// The entity's attribute data takes the colour object and its flag (1 by block, 0 by layer, 7 foreground,
// else 2), the owner text's line type (when an owner is given), line type and line width by block; it is
// handed back to the entity.
void KvSetEmbeddedAttData(IKvDbEntity* i_ipEntity, IKvColor* i_ipColor, IKvDbText* i_ipOwner = nullptr);
// The start reference point (type 0) of a leader at the origin; null when it cannot be made.
CComPtr<IKvDbRefPt> KvNewOriginStart();
// The list takes two new points at the origin in place of what it held (a point that cannot be made is left
// out).
void KvPutOriginPoints(IKvIXYZColl* io_ipPoints);
// The leader of a symbol generated at the origin: a new start there, and the two leader points put straight
// into the symbol's own list (handing it a list of them would only have them copied there).
template <class Symbol>
void KvSetOriginLeader(Symbol* io_ipSymbol) {
    if (CComPtr<IKvDbRefPt> start = KvNewOriginStart(); start != nullptr)
        io_ipSymbol->put_StaRefPt(start);
    if (CComPtr<IKvIXYZColl> points; SUCCEEDED(io_ipSymbol->get_LeaderPts(&points)) && points != nullptr)
        KvPutOriginPoints(points);
}
// The entity's attribute data takes the colour object's RGB value and goes back to the entity; the data, or
// null when the entity or the colour has none.
CComPtr<IKvAttribData> KvSetEmbeddedRGB(IKvDbEntity* i_ipEntity, IKvColor* i_ipColor);
// The width and height of the entity's current box; false, both 0, when it has none.
bool KvMeasureEmbedded(IKvDbEntity* i_ipEntity, double& o_dWidth, double& o_dHeight);
// A scaling about the origin by the three factors; null without a factory.
CComPtr<IMatrix> KvScaleMatrix(double i_dSx, double i_dSy, double i_dSz);
// Moves the entity's display pieces by the offset and its box with them, as a generation at the moved place
// would lay them; false, nothing moved, when there is no display data or no factory.
bool KvMoveEmbedded(IKvDbEntity* i_ipEntity, double i_dDx, double i_dDy);
// Presses the entity's display data by the factors: texts by (x*y, y, y) (the first text, when
// scaleFirstText, then evenly by the smaller of x*y and y), circles evenly by that smaller factor, every
// other piece by (x*y, y, y). Texts take the entity's attribute data. An empty display data is generated
// first.
void KvPressEmbedded(IKvDbEntity* i_ipEntity, double i_dXScale, double i_dYScale, bool i_bScaleFirstText);
// Draws the entity at the glyph's place (its cached root position, else the one computed from its parents),
// moved further by the offset, keeping the device's pen colour and line width.
void KvDrawEmbedded(const CKvGlyph& i_Glyph, IKvDisplay* i_ipEntity, IKvGiDevice* i_ipDevice,
                    double i_dOffsetX = 0.0, double i_dOffsetY = 0.0);
// Draws an entity generated at the end of a leader that ends at the origin with the top-left corner of its
// box at the glyph's place.
void KvDrawEmbeddedByBox(const CKvGlyph& i_Glyph, IKvDbEntity* i_ipEntity, IKvGiDevice* i_ipDevice);
