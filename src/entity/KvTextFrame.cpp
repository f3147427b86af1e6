/*
 * Finds the corner of a text frame for an alignment code and maps offsets between the frame and
 * the drawing. The two corner functions give opposite offsets, and ToLocal undoes ToWorld in x and
 * y.
 */
#include "src/entity/KvTextFrame.h"

#include <cmath>

bool KvTextFrame::TopLeftOffset(INT i_iAlign, double i_dWidth, double i_dHeight, double& o_dX, double& o_dY) {
    if (i_iAlign < 0 || i_iAlign > 11)
        return false;
    const int row = i_iAlign / 3;
    // Code 5 with width 10 and height 4 is column 2, row 1: the offset is (-10, 2).
    o_dX = -(i_iAlign % 3) * i_dWidth / 2.0;
    o_dY = row == 3 ? 0.0 : row * i_dHeight / 2.0;
    return true;
}

void KvTextFrame::AnchorFromTopLeft(INT i_iAlign, double i_dWidth, double i_dHeight, double& o_dX,
                                    double& o_dY) {
    double x = 0.0, y = 0.0;
    TopLeftOffset(i_iAlign, i_dWidth, i_dHeight, x, y);
    o_dX = -x;
    o_dY = -y;
}

XYZ KvTextFrame::ToWorld(double i_dX, double i_dY) const {
    const double x = mirrored ? -i_dX : i_dX;
    const double c = std::cos(rotation), s = std::sin(rotation);
    return XYZ(origin.x + x * c - i_dY * s, origin.y + x * s + i_dY * c, origin.z);
}

void KvTextFrame::ToLocal(const XYZ& i_Pt, double& o_dX, double& o_dY) const {
    const double dx = i_Pt.x - origin.x, dy = i_Pt.y - origin.y;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double x = dx * c + dy * s;
    // The reflection is undone after the rotation, the reverse of ToWorld's order.
    o_dX = mirrored ? -x : x;
    o_dY = -dx * s + dy * c;
}
