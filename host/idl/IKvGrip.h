// Grips of grip editing: IKvGrip (DoGrip), one handle the user can drag, and IKvGripColl (DoGripColl), the
// ordered grips of an entity. Conventions as in IKvHostCollection.h.
//
// A grip holds what it is given: Position is the point object itself (an entity may hand its own point, so
// that the grip follows it), Object the entity the grip belongs to; both are held with a reference and
// handed out with one. A new grip has no position, no object, ID 0 and size 0.
#pragma once

#include "host/idl/IKvHostCollection.h"

struct IXYZ;
struct IKvDbObject;

struct IKvGrip : IDispatch {
    PRAVEL_UUID(IKvGrip, "{865B9ED6-54B2-4149-86CA-245B4FF63800}");

    // The point (null when none is set; null clears it).
    virtual HRESULT get_Position(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_Position(IXYZ* i_ipPt) = 0;
    // The entity's own number of the grip.
    virtual HRESULT get_ID(LONG* o_plID) = 0;
    virtual HRESULT put_ID(LONG i_lID) = 0;
    virtual HRESULT get_Object(IKvDbObject** o_ppObj) = 0;
    virtual HRESULT put_Object(IKvDbObject* i_ipObj) = 0;
    // The drawn size of the grip in logical units; negative or non-finite sizes give E_INVALIDARG.
    virtual HRESULT get_Size(double* o_pdSize) = 0;
    virtual HRESULT put_Size(double i_dSize) = 0;

protected:
    ~IKvGrip() = default;
};

struct IKvGripColl : IKvHostCollection<IKvGrip> {
    PRAVEL_UUID(IKvGripColl, "{A02E1F22-7812-4105-9B2D-5D7671168528}");

protected:
    ~IKvGripColl() = default;
};
