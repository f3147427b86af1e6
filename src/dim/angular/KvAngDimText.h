// The text of an angular dimension, shared by the angular kinds: prefix, the formatted angle, the angle
// tolerance, postfix, then the alternate value in brackets. The limits form shows the limits in place of
// the angle (written as the tolerance writes them for every dimension).
#pragma once

#include "platform/com/CString.h"
#include "src/dim/base/KvDimText.h"

struct IKvDbDimension;
struct IKvDimStyle;

HRESULT KvAngDimComposeText(IKvDimStyle* i_ipStyle, const CString& i_sPrefix, const CString& i_sPostfix,
                            const KvDimAltInput& i_In, CString& o_sText);

// The formatted angle: the style's angle text of the value (radians); E_FAIL without a style.
HRESULT KvAngDimBaseValue(IKvDimStyle* i_ipStyle, double i_dValue, BSTR* o_pbVal);
// RegenBaseValue of an angular dimension: its value written by its own style; E_INVALIDARG without an
// out-pointer.
HRESULT KvAngDimRegenBaseValue(IKvDbDimension* i_ipDim, double i_dValue, BSTR* o_pbVal);
// The text a setter of everything is given: a typed text becomes the base value and, when the style writes
// the angle otherwise, the user's (o_bUser; left false when equal); an empty one gives the formatted angle.
// E_FAIL when a typed text is given and the style cannot write the angle.
HRESULT KvAngDimTakeText(IKvDimStyle* i_ipStyle, double i_dValue, BSTR i_bsText, CString& o_sBaseValue,
                         bool& o_bUser);
