/*
 * Reads style switches with a default of on, and draws the three-stroke mark at a point through
 * the shared stroke collector.
 */
#include "src/dim/angular/KvAngDimMarks.h"

#include "src/dim/geom/KvDimGeomHost.h"

using namespace KvDimGeom;

bool KvAngDimSwitchOn(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*)) {
    // Preset to on, so a getter that fails without writing counts as on, like a null style.
    VARIANT_BOOL on = VARIANT_TRUE;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&on);
    return on != VARIANT_FALSE;
}

void KvAngDimMarkCross(KvDimMarks& io_Marks, const XYZ& i_P, double i_dAngle, const XYZ& i_RayFrom,
                       double i_dL) {
    io_Marks.Stroke(Polar(i_P, i_dAngle + kPi / 4.0, i_dL), Polar(i_P, i_dAngle + kPi / 4.0, -i_dL));
    io_Marks.Stroke(Polar(i_P, i_dAngle - kPi / 4.0, i_dL), Polar(i_P, i_dAngle - kPi / 4.0, -i_dL));
    io_Marks.Stroke(AlongDir(i_RayFrom, i_P, i_P, i_dL), AlongDir(i_RayFrom, i_P, i_P, -i_dL));
}
