// Status deduction of a dimension from its parts: the parts, in the order given, and then the text style
// of the override map are each asked to deduce the modified status; the first that has it hands it to the
// dimension's identity and loses it; when none has it the identity records that nothing was deduced.
#pragma once

#include "host/dorrin/PID.h"
#include "host/idl/IKvDbRelation.h"
#include "src/dim/base/CKvDimOverrideMap.h"

#include <initializer_list>

HRESULT KvDimDeduceStatus(PID& io_Self, const CKvDimOverrideMap& i_Overrides,
                          std::initializer_list<IKvDbRelation*> i_Parts);
