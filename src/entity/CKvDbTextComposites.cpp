// The text's creators of composite glyphs (fractions, deviations, super/subscripts, dimension tolerances,
// roughness, weld, geometric tolerance and special signs). A kind whose glyph class is not part of the
// library yet makes no glyph: the out-value is null and the result E_NOTIMPL, so that a reader skips it.
#include "src/entity/CKvDbText.h"

namespace {

HRESULT NoGlyph(LONG_PTR* o_Glyph) {
    if (o_Glyph == nullptr)
        return E_INVALIDARG;
    *o_Glyph = 0;
    return E_NOTIMPL;
}

} // namespace

HRESULT CKvDbText::CreatFractionGlyph(BSTR, BSTR, INT, LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreatDeviGlyph(BSTR, BSTR, INT, LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreatSuperGlyph(BSTR, BSTR, INT, LONG_PTR, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreatRoughGlyph(SHORT, BOOL, SHORT, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IKvRoughStyle*,
                                   LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreatRoughGlyph2(SHORT, BOOL, SHORT, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IKvRoughStyle*,
                                    LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreateTolGryph(double, BSTR, BOOL, BSTR, BSTR, BSTR, BSTR, BSTR, LONG, LONG, INT, INT,
                                  BSTR, BSTR, IKvDimStyle*, LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreateWeldGryph(INT, INT, INT, INT, INT, INT, SHORT, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR,
                                   BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BOOL, INT, LONG_PTR, double,
                                   LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreateGeoTolGryph(LONG, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR,
                                     BOOL, INT, double, BOOL, LONG_PTR, double, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}

HRESULT CKvDbText::CreatSpecialGlyph(LONG_PTR, IKvTxtStyle*, BSTR, double, INT, LONG_PTR* o_Glyph) {
    return NoGlyph(o_Glyph);
}
