// The part number of a generated display piece (its role in the entity that made it: dimension line,
// extension line, text, ...), kept on the piece in an extension-data record named KV_INNERPATH so that the
// entity can find its pieces again in its display data.
#pragma once

#include "platform/com/Dispatch.h"

#include <string>

// Attaches one more record of the name and code to the piece; a piece that is no database object, or a host
// without a factory, leaves the piece untagged.
void SetInnerPathCode(IUnknown* i_ipPiece, const std::u16string& i_Name, LONG i_lCode);
