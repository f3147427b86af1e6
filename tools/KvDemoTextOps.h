// KvDemoTextOps: the demonstration sheet's section of text operations, drawn at the bottom of the sheet: a
// text and its mirror images about a vertical, a horizontal and a slanted axis (each mirrored copy reads left
// to right and covers the mirror image of the original's rows), and framed texts with their grips, one of
// them after its bottom-right grip was dragged. The texts are made through the host factory and changed only
// through the entity's interfaces, as a host does it.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <vector>

class KvDemoTextOps {
public:
    // The section's outline runs from (5, kBottom) to (195, kTop).
    static constexpr double kTop = -304.0;
    static constexpr double kBottom = -394.0;

    // The framed texts shown with their grips: a turned note, and a text whose bottom-right grip was dragged
    // out. None when one of them cannot be made.
    static std::vector<CComPtr<IKvDbText>> FramedTexts(IKvClassFactoryList* i_ipFactory,
                                                       IKvTxtStyle* i_ipStyle);
    // Makes the texts, mirrors them, drags a grip and draws the section.
    static HRESULT Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);
};
