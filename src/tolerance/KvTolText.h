// The texts that the tolerance value objects share: the pair of signed deviation texts of a deviation or
// zone-code tolerance, the stacked-deviation markup built from it, and the hand-over of a finished text to
// the caller's string.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CString.h"
#include "src/idl/IKvDbDimTol.h"
#include "src/layout/KvHostTolerance.h"

// Replaces *io_pbsText by a new string, the old text followed by i_sAdd, and frees the old one.
// E_OUTOFMEMORY leaves the caller's string as it was.
HRESULT KvTolAppendText(BSTR* io_pbsText, const CString& i_sAdd);
// Writes a new copy of the text when the out-pointer is not null.
HRESULT KvTolPutString(BSTR* o_pbsText, const CString& i_sText);

// What a deviation pair is formatted from: the two values, the object's OutForm, the alternate flag, and
// whether each number is followed by the degree code "%d".
struct KvDeviationPair {
    double dUp = 0.0;
    double dDown = 0.0;
    SHORT sOutForm = 0;
    VARIANT_BOOL vbAlt = VARIANT_FALSE;
    bool bDegrees = false;
};

// The upper and lower deviation texts in the style's tolerance precision and unit (the alternate ones when
// the flag is not 0, times the alternate scale when it is -1): equal deviations as a "+" and "-" pair, each
// other value with its own sign, a zero without sign. With OutForm 4 the two values are limit sizes and are
// written without signs. False, nothing written, when both values are zero (except for limits) or the
// style cannot format them.
bool KvFormatDeviations(IKvDimStyle* i_ipStyle, const KvDeviationPair& i_pair, CString& o_sUp,
                        CString& o_sDown);
// Appends the pair as the stacked-deviation markup ("\D\H<ratio>x;<up>^<down>|b;", the end by the style's
// tolerance alignment); false, nothing appended, when KvFormatDeviations fails.
bool KvBuildDeviationText(IKvDimStyle* i_ipStyle, const KvDeviationPair& i_pair, CString& io_sText);

// True when the deviations are shown as the symmetric "+" and "-" pair of one value.
bool KvIsSymmetricDeviation(double i_dUp, double i_dDown);
