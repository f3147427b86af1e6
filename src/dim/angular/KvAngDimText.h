// The text of an angular dimension, shared by the angular kinds: prefix, the formatted angle, the angle
// tolerance, postfix, then the alternate value in brackets. The limits form shows the limits in place of
// the angle (written as the tolerance writes them for every dimension).
#pragma once

#include "platform/com/CString.h"
#include "src/dim/base/KvDimText.h"

struct IKvDimStyle;

HRESULT KvAngDimComposeText(IKvDimStyle* i_ipStyle, const CString& i_sPrefix, const CString& i_sPostfix,
                            const KvDimAltInput& i_In, CString& o_sText);
