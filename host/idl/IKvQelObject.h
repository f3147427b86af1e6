// IKvQelObject: the glue between an entity and its run-time extension wrapper (a QelObject of host/qel).
// Every entity of the library implements it; the wrapper is a plain C++ object, not reference counted, that
// the entity creates, keeps and releases through the host's factory (IKvClassFactoryList::ReleaseQelWrapper).
// Not described in the type library.
#pragma once

#include "platform/com/Dispatch.h"

class QelObject;

struct IKvQelObject : IDispatch {
    PRAVEL_UUID(IKvQelObject, "{517B82E4-C5D2-4BF1-98E6-E82F0F1BF34F}");

    // Stores the wrapper (an existing other wrapper is released first).
    virtual HRESULT PutQelWrapper(QelObject* i_pWrapper) = 0;
    // The wrapper, created with CreateQelWrapper when none exists yet; the entity keeps it.
    virtual HRESULT GetQelWrapper(QelObject** o_ppWrapper) = 0;
    // The entity's IKvDbObject::Clone, handed out as IKvQelObject.
    virtual HRESULT CloneForQel(IKvQelObject** o_ppClone) = 0;
    // The entity's IKvDbObject::CopyFrom with the other entity.
    virtual HRESULT CopyFromQel(IKvQelObject* i_ipSource) = 0;
    // A new wrapper of the entity's wrapper class, bound to this glue; the caller owns it. The interface has
    // no slot for deleting the object: entities are destroyed by Release.
    virtual HRESULT CreateQelWrapper(QelObject** o_ppWrapper) = 0;

protected:
    ~IKvQelObject() = default;
};
