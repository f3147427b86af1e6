#include "src/dim/radial/KvRadDimMarks.h"

#include "host/idl/IKvDbObject.h"
#include "src/dim/geom/KvDimGeomHost.h"

using namespace KvDimGeom;

void KvDrawRadDimMarks(IKvGiDevice* i_ipDevice, IKvAttribData* i_ipEntityAtt, IKvDimStyle* i_ipStyle,
                       double i_dPaperScale, const KvDimMarkCause& i_Cause, bool i_bLocked,
                       std::initializer_list<XYZ> i_Ends) {
    if (!i_Cause.Any() && !i_bLocked)
        return;
    KvDimMarks marks(i_ipEntityAtt, i_Cause.Colour(true));
    if (!marks.IsReady())
        return;
    const double m = 0.25 * TextHeight(i_ipStyle, i_dPaperScale);
    for (const XYZ& end : i_Ends) {
        if (i_Cause.Any())
            marks.Asterisk(end, m);
        if (i_bLocked)
            marks.Circle(end, m / 2.0);
    }
    marks.Draw(i_ipDevice);
}
