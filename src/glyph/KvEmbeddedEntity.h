// What the composite characters that embed an entity of the library (special sign, geometric tolerance,
// roughness, weld) share: the colour and attribute-data set-up before the entity generates, the measure of
// its box, the pressing of its display data in a compressed row, and drawing it at the glyph's place.
//
// The entity lies in its own frame with the top-left corner of its box at the origin, so that translating
// the device to the glyph's position puts the entity where the glyph stands.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/ComPtr.h"

struct IKvGiDevice;
class CKvGlyph;

// A new colour object of the host's factory holding the encoded colour; null without a factory.
CComPtr<IKvColor> KvNewEncodedColor(DWORD i_dwColor);
// The entity's attribute data takes the colour object and its flag (1 by block, 0 by layer, 7 foreground,
// else 2), line type and line width by block; it is handed back to the entity.
void KvSetEmbeddedAttData(IKvDbEntity* i_ipEntity, IKvColor* i_ipColor);
// The width and height of the entity's current box; false, both 0, when it has none.
bool KvMeasureEmbedded(IKvDbEntity* i_ipEntity, double& o_dWidth, double& o_dHeight);
// Presses the entity's display data by the factors: texts by (x*y, y, y) (the first text, when
// scaleFirstText, then evenly by the smaller of x*y and y), circles evenly by that smaller factor, every
// other piece by (x*y, y, y). Texts take the entity's attribute data. An empty display data is generated
// first.
void KvPressEmbedded(IKvDbEntity* i_ipEntity, double i_dXScale, double i_dYScale, bool i_bScaleFirstText);
// Draws the entity at the glyph's place (its cached root position, else the one computed from its parents),
// keeping the device's pen colour and line width.
void KvDrawEmbedded(const CKvGlyph& i_Glyph, IKvDisplay* i_ipEntity, IKvGiDevice* i_ipDevice);
