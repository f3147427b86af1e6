/*
 * Sets up and searches the shape-font index, with -1 for codes without a shape, and holds the one
 * current state.
 */
#include "src/font/engine/FontRecords.h"

#include <algorithm>

ShapeFontIndex::ShapeFontIndex() {
    std::fill(std::begin(m_lOffsets), std::end(m_lOffsets), -1);
}

void ShapeFontIndex::Reset() {
    *this = ShapeFontIndex();
}

std::int32_t ShapeFontIndex::DoubleOffset(int lead, int trail) const {
    if (m_DoubleOffsets.empty() || lead < 128 || lead > 255 || trail < 128 || trail > 255)
        return -1;
    // Rows are lead bytes: lead 129, trail 130 gives 1 * 128 + 2 = 130.
    return m_DoubleOffsets[static_cast<std::size_t>((lead - 128) * kDoubleByteSide + (trail - 128))];
}

ShapeFontItem::~ShapeFontItem() = default;

ShapeFontState& KvCurShapeFontState() {
    static ShapeFontState state;
    return state;
}
