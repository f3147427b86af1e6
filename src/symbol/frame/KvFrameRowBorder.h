// The blanking border of a frame whose pieces, besides its texts, are the lines of one row of cells: the
// outline the host's tracer gives for such lines, found from the lines the frame placed without tracing
// them, and the border solid made from it.
//
// The lines qualify when they run exactly along the axes between two heights only, every upright one from
// the lower to the upper, with an upright line at both ends and the lines at each height tiling the row from
// end to end, each beginning where another ends. Their outline is then the row's rectangle, starting at its
// lower left corner and running counterclockwise through every line end on it, at the height of the first
// line's start.
#pragma once

#include "host/idl/IKvDbSolid.h"
#include "host/math/XYZ.h"
#include "platform/com/Types.h"

#include <vector>

namespace pravel::symbol {

// A frame line as placed: its start and its end.
struct KvFrameLine {
    XYZ a;
    XYZ b;
};

// The row's outline, without its first point repeated at the end; false (o_Ring unspecified) when the lines
// are not such a row.
bool KvFrameRowOutline(const std::vector<KvFrameLine>& i_Lines, std::vector<XYZ>& o_Ring);

// A new blanking solid of the outline, as the blanking border of traced pieces is made: black, the outline
// as its one loop.
HRESULT KvNewRowBorder(const std::vector<XYZ>& i_Ring, IKvDbSolid** o_ppSolid);

} // namespace pravel::symbol
