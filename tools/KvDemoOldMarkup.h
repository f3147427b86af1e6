// KvDemoOldMarkup: the demonstration sheet's row of texts read from the old product markup, as an old
// drawing brings them: special characters, fractions, deviations, super/subscripts, line styles and a
// dimension tolerance. Each text is shown under the old markup it was read from, and the old markup the
// library writes back is checked to be the same.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"

class KvDemoOldMarkup {
public:
    // The row's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
    static constexpr double kTop = -267.0;
    static constexpr double kBottom = -299.0;

    // Makes the texts in the style, draws the row, and fails when a text is not made or does not write
    // back the markup it was read from.
    static HRESULT Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);
};
