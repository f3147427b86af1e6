// The line type of a dimension's generated pieces and edit marks.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"

// The line type the owner of the attributes' line type supplies for generated pieces; null when none.
CComPtr<IKvDbObject> KvGeneratedLineType(IKvAttribData* i_ipAtt);
// A new attribute object for generated pieces: a copy of the entity's attributes with that line type; null
// when the host makes none.
CComPtr<IKvAttribData> KvGeneratedPieceAtt(IKvAttribData* i_ipEntityAtt);
