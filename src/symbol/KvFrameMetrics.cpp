#include "src/symbol/KvFrameMetrics.h"

#include "host/idl/IKvDbEntity.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/GetTxtImagineWidth.h"

#include <cmath>

namespace pravel::symbol {

double KvFrameMetrics::GeneratedWidth(IKvDbText* i_ipText, const std::u16string&, double) const {
    // The generation left the text's box in the entity: its corners are read without a box object.
    CComQIPtr<IKvDbEntity> entity(i_ipText);
    double maxX = 0.0, maxY = 0.0, minX = 0.0, minY = 0.0;
    if (entity == nullptr || FAILED(entity->GetBoxCoord(&minX, &minY, &maxX, &maxY)))
        return 0.0;
    const double width = std::fabs(maxX - minX);
    return std::isfinite(width) ? width : 0.0;
}

KvTextExtent KvFrameMetrics::LaidOut(const std::u16string& i_Markup, double i_dHeight,
                                     IKvTxtStyle* i_ipStyle) const {
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
    GetTxtImagineWidth(i_Markup, i_dHeight, i_ipStyle, &maxX, &minX, &maxY, &minY);
    KvTextExtent extent{std::fabs(maxX - minX), std::fabs(maxY - minY)};
    if (!std::isfinite(extent.width) || !std::isfinite(extent.height))
        extent = {};
    return extent;
}

const KvFrameMetrics& KvFrameMetrics::Fonts() {
    static const KvFrameMetrics fonts;
    return fonts;
}

} // namespace pravel::symbol
