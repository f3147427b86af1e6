// The blanking border of a drafting symbol: a solid whose outline is the outer boundary of the symbol's
// pieces, built once, and painted in the paper or background colour just before the symbol is drawn, so that
// what lies beneath the symbol does not show through.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"

#include <cstddef>

// Builds the solid around the symbol's pieces (texts do not shape it) as seen from a point outside them and
// hands it to the slot, which the caller owns. E_FAIL for missing input or when no boundary is found, S_FALSE
// when no piece shapes a border (the slot is untouched in both cases).
HRESULT BuildBlankingBorder(IKvDispDataPieces* i_ipDispData, IXYZ* i_ipOutsidePt, IKvDbSolid** o_ppSolid);
// Appends the closed polyline through the points, in their order, to the loops.
HRESULT KvAddRingLoop(IKvGeCurveColl* io_ipLoops, const XYZ* i_pPts, std::size_t i_nPts);
// A new blanking solid with the loops as its outline, black as every blanking border is made (it is painted
// in the paper colour when drawn). E_FAIL when the solid cannot be made or take the loops.
HRESULT KvNewBlankingSolid(IKvGeCurveColl* i_ipLoops, IKvDbSolid** o_ppSolid);
// Paints the solid in the paper colour (white, with the print colour conversions held off) while printing,
// else in the device's background colour; nothing while highlighting or dragging. The pen is left as it was.
void DrawBlankingBorder(IKvGiDevice* i_ipDevice, IUnknown* i_ipSolid);
