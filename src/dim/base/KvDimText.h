// The dimension text built from its pieces, shared by every dimension kind: the value scale that divides the
// measured value, the alternate-unit text, and the composed text (prefix, base value, tolerance, postfix,
// the alternate value in brackets). The pieces are joined as they are, without escaping.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"

struct IKvDimStyle;
struct IKvDbDimTol;

// A value scale that is not a positive finite number counts as 1.0, so that no value becomes inf or NaN.
double KvDimValueScale(double i_dScale);

// The angle a user typed as degrees, minutes and seconds ("30%d15'20\""), in degrees; a missing part counts
// as 0, a part without its mark is not read.
double KvDimParseTypedAngle(const CString& i_sText);

// Whether every character of the base value may belong to a number (so that an alternate value can be shown).
bool KvDimIsNumericBaseValue(const CString& i_sText);

struct KvDimAltInput {
    LONG lType; // the dimension's eDimTypeCode
    const CString& sBaseValue;
    bool bUserText;
    double dValue;            // as stored
    IKvDbDimTol* ipTolerance; // null: none
};

// The alternate-unit text (alternate prefix, value, alternate suffix); empty for a base value that is no
// number.
HRESULT KvDimBuildAltUnitText(IKvDimStyle* i_ipStyle, const KvDimAltInput& i_In, CString& o_sText);

// The composed text: prefix + base value (the limits in its place for the limits form) + tolerance + postfix,
// then "[" alternate "]" when the style shows alternate units behind the value and there is an alternate
// text.
HRESULT KvDimComposeText(IKvDimStyle* i_ipStyle, const CString& i_sPrefix, const CString& i_sPostfix,
                         const KvDimAltInput& i_In, CString& o_sText);
// Appends "[" alternate "]" when the style shows alternate units behind the value and there is an alternate
// text.
void KvDimAppendAltUnitText(IKvDimStyle* i_ipStyle, const KvDimAltInput& i_In, CString& io_sText);
