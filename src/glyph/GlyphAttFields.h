// The fields of a GlyphAtt by attribute id, for the code that stores or applies attributes by id.
#pragma once

#include "src/glyph/GlyphAtt.h"

namespace pravel::glyph {

// The fields of a record by attribute id; null for an id of another kind.
template <class Att>
auto* DoubleField(Att& att, LONG id) {
    switch (id) {
    case GAID_HEIGHT:
        return &att.dHeight;
    case GAID_OBLIQUEANG:
        return &att.dObliqueAng;
    case GAID_EHEIGHTRATIO:
        return &att.dEHeightRatio;
    case GAID_CHEIGHTRATIO:
        return &att.dCHeightRatio;
    case GAID_RATIO:
        return &att.dRatio;
    case GAID_EWIDFAC:
        return &att.dEWidFac;
    case GAID_CWIDFAC:
        return &att.dCWidFac;
    case GAID_XINTFAC:
        return &att.dXIntFac;
    case GAID_TABLEWIDE:
        return &att.dTableWide;
    default:
        return static_cast<decltype(&att.dHeight)>(nullptr);
    }
}

template <class Att>
auto* IntField(Att& att, LONG id) {
    switch (id) {
    case GAID_IFTHICK:
        return &att.iIfThick;
    case GAID_IFOBLIQUE:
        return &att.iIfOblique;
    case GAID_IFOVERLINE:
        return &att.iIfOverLine;
    case GAID_IFMIDLINE:
        return &att.iIfMidLine;
    case GAID_IFDOWNLINE:
        return &att.iIfDownLine;
    default:
        return static_cast<decltype(&att.iIfThick)>(nullptr);
    }
}

template <class Att>
auto* StringField(Att& att, LONG id) {
    if (id == GAID_EFONTNAME)
        return &att.sEFontName;
    if (id == GAID_CFONTNAME)
        return &att.sCFontName;
    return static_cast<decltype(&att.sEFontName)>(nullptr);
}

} // namespace pravel::glyph
