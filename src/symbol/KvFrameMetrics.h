// How a feature control frame measures its texts: the width of a generated cell text and the laid-out box of
// a markup text at a height in a text style. The frame measures through this one seam, so that its layout
// can be checked with texts of known size.
#pragma once

#include "host/idl/IKvTxtStyle.h"
#include "src/idl/IKvDbText.h"

#include <string>

namespace pravel::symbol {

struct KvTextExtent {
    double width = 0.0;
    double height = 0.0;
};

class KvFrameMetrics {
public:
    virtual ~KvFrameMetrics() = default;
    // |max x - min x| of the generated text's box (i_Markup and i_dHeight are what it was made of).
    virtual double GeneratedWidth(IKvDbText* i_ipText, const std::u16string& i_Markup,
                                  double i_dHeight) const;
    // The box of the markup laid out at the height in the style, without keeping a text.
    virtual KvTextExtent LaidOut(const std::u16string& i_Markup, double i_dHeight,
                                 IKvTxtStyle* i_ipStyle) const;

    // The metrics of the fonts themselves.
    static const KvFrameMetrics& Fonts();
};

} // namespace pravel::symbol
