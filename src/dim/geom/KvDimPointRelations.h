// The relation steps (and the value scale) of a dimension that is bound to geometry through reference points
// (the linear family, the ray, the angular dimensions, the taper and pitch symbols): its points join the
// relations of the point-binding types, are asked whether the dimension relates to an object, follow a copy
// of the database and are checked for dangling bindings.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbReltnColl.h"

#include <initializer_list>

namespace pravel::dim {

// Appends the points (missing ones skipped) for the relation types 0x80000000 and 0x40000.
void AddPointRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl, std::initializer_list<IKvDbRefPt*> i_Pts);
// Asks the points in turn, for the statuses 0x80000000 and 0x40000, until one relates to the object.
void AskPointsRelate(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* io_pbRelate,
                     std::initializer_list<IKvDbRefPt*> i_Pts);
void UpdatePointRelations(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb, std::initializer_list<IKvDbRefPt*> i_Pts);
// S_FALSE when a point is missing or bound to an object that no longer exists; every point is checked.
HRESULT AssertPointsValid(std::initializer_list<IKvDbRefPt*> i_Pts);

// The scale of the object the first point is bound to, else of the second one's; 1.0 when neither has one.
double RefPtsObjScale(IKvDbRefPt* i_ipFirst, IKvDbRefPt* i_ipSecond);

} // namespace pravel::dim
