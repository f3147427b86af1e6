#include "src/layout/CKvTxtUndoInfo.h"

#include <cmath>

bool CKvTxtUndoInfo::IsSame(const CKvTxtUndoInfo& other, LONG mode) const {
    if (mode != 1 && mode != 2)
        return false;
    const auto near = [](double a, double b) { return std::fabs(a - b) < kTolerance; };
    const bool same = sMarkup == other.sMarkup && near(dRotation, other.dRotation) &&
                      iAlign == other.iAlign && iFitMode == other.iFitMode &&
                      ipTxtStyle.p == other.ipTxtStyle.p && Sel.lSelType == other.Sel.lSelType &&
                      near(Sel.dStartX, other.Sel.dStartX) && near(Sel.dStartY, other.Sel.dStartY) &&
                      near(Sel.dEndX, other.Sel.dEndX) && near(Sel.dEndY, other.Sel.dEndY);
    return same && (mode == 1 || Sel.Att.IsNearlyEqual(other.Sel.Att));
}
