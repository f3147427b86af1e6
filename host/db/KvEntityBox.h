// The entity box of the host's entities and display data: a box in the drawing plane (z = 0), empty as CBox
// is (minimum +CMT::GetInfinite(), maximum -CMT::GetInfinite()), and its exchange with box objects (MoBox).
#pragma once

#include "host/idl/IBox.h"
#include "host/math/CBox.h"

// The box of the rectangle at z = 0; empty when a minimum lies above its maximum.
CBox KvFlatBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY);
// A new box object (MoBox) holding the box at z = 0 (an empty box as the empty box).
HRESULT KvNewBoxObj(const CBox& i_Box, IBox** o_ppBox);
// The rectangle of the box object, at z = 0; E_INVALIDARG for null.
HRESULT KvReadBoxObj(IBox* i_ipBox, CBox& o_Box);
// True when the inner box is not empty and lies in the outer one in the XY plane (within the distance
// tolerance).
bool KvIsBoxInBox(const CBox& i_Inner, const CBox& i_Outer);
