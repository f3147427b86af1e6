// The text of the symbols of the coordinate folder (the taper, pitch and centre-hole symbols): a text
// entity centred on its insertion point (alignment 4) without a text area, at the height and rotation in the
// working style's text style, in a copy of the entity's attribute data that takes the style's text colour,
// generated and appended to the display data. The entity is kept in the caller's slot and laid out again only
// when what it shows changed.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <string>

namespace pravel::dim {

void AddSymbolText(IKvDispData* io_ipDisp, IKvAttribData* i_ipEntityAtt, IKvDimStyle* i_ipStyle,
                   const std::u16string& i_Text, const XYZ& i_At, double i_dH, double i_dAng,
                   CComPtr<IKvDbText>& io_ipText);

} // namespace pravel::dim
