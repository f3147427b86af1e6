// StyleRef, the relation through which an object refers to one database object (a style, or another object
// such as a view): the referenced object is set and read here, everything else is IKvDbRelation.
#pragma once

#include "host/idl/IKvDbRelation.h"

struct StyleRef : IKvDbRelation {
    PRAVEL_UUID(StyleRef, "{CF568BB7-6544-45AE-9FB0-6A297197B962}");

    // Refers to the object (held with a reference); null refers to nothing.
    virtual HRESULT SetRefObj(IKvDbObject* i_ipObj) = 0;
    // The referenced object with a reference, or null with S_FALSE when there is none (or it is not loaded
    // yet).
    virtual HRESULT GetRefObj(IKvDbObject** o_ppObj) = 0;
    // The id value of the referenced object: the object's own, or the one read from a record that no
    // registered object holds yet; 0 when the reference is empty.
    virtual HRESULT GetRefID(LONG* o_plID) = 0;

protected:
    ~StyleRef() = default;
};
