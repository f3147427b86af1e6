// The deviations of a fit tolerance (a zone code such as H7) looked up at the nominal size the dimension's
// text shows, as every dimension kind with a fits lookup refreshes them before it formats its value.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CString.h"
#include "src/idl/IKvDbDimTol.h"

namespace pravel::dim {

// The leading decimal number of a formatted value (either decimal character); 0 when there is none.
double LeadingNumber(const CString& i_Text);

// When the tolerance is a symmetric one with a fit code, looks the code up at the nominal size the text
// shows (the value formatted by the style, its leading number) and stores the size, the upper deviation in
// UpTol and the lower in DownTol. The deviations stay when the lookup fails.
void RefreshFitDeviations(IKvDbDimTol* i_ipTol, IKvDimStyle* i_ipStyle, double i_dShownValue);

} // namespace pravel::dim
