// A generated dimension's pieces (the display data's lines, arcs, solids and text entities, each tagged with
// its part number in a KV_INNERPATH record) as the host reaches them without knowing how a class builds
// them: the text piece that shows a searched string, the piece of a part number as a curve, and the hand-over
// of every piece to a sink of the host.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDataHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDispData.h"
#include "platform/com/CString.h"
#include "platform/com/SafeArray.h"

namespace pravel::dim {

// GetFindText: for string 0 (i_sText) the first text piece, or the second when i_sText holds the row break
// "^/" before i_iBegin; for string 1 the first text piece whose contents equal the note. S_OK; the out value
// is written only when such a piece exists.
HRESULT FindTextPiece(IKvDispData* i_ipDisp, const CString& i_sText, const CString& i_sNote, int i_iInxStr,
                      int i_iBegin, IKvDbObject** o_ppObj);

// GetInnerObj: the first piece whose part number is element 0 of i_pPara (a one-dimensional zero-based
// array of VT_I4), as a curve (null when the piece is none), generating the entity first when its display
// data is empty. S_OK with a null curve for an empty array; S_FALSE, out value unwritten, when no piece
// carries the number; E_INVALIDARG for an unusable array.
HRESULT InnerObjOf(IKvDbEntity* i_ipSelf, IKvDispData* i_ipDisp, SAFEARRAY* i_pPara, IGeCurve** o_ppCur);

// EmitDisplayData: BeginHost (the identity matrix), the pieces when the sink wants them (a piece that is a
// host itself emits its own), EndHost. E_INVALIDARG for a null sink; the factory's error, nothing handed
// over, when no matrix can be made.
HRESULT EmitPieces(IKvDataHost* i_ipSelf, IKvDispData* i_ipDisp, IKvDisplayDataSink* i_ipSink);

} // namespace pravel::dim
