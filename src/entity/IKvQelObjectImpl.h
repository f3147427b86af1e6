// IKvQelObjectImpl, the lowest base of every entity of the library: the glue interface IKvQelObject to the
// host's run-time extension wrapper, and the wrapper itself, a plain pointer to a host QelObject that the
// entity creates (its class's CreateQelWrapper), keeps and releases.
//
// Releasing a wrapper unbinds it (SetQelObject(null)) and hands it to the host factory's ReleaseQelWrapper,
// which deletes it; without a factory, or when the factory does not take it, the entity deletes the wrapper
// it made itself. A wrapper is released when
// it is replaced (PutQelWrapper with another wrapper, a record read with a wrapper flag) and with the entity.
#pragma once

#include "host/idl/IKvQelObject.h"
#include "platform/com/Dispatch.h"

class IKvQelObjectImpl : public IDispatchImpl<IKvQelObject> {
public:
    IKvQelObjectImpl() = default;
    IKvQelObjectImpl(const IKvQelObjectImpl&) = delete;
    IKvQelObjectImpl& operator=(const IKvQelObjectImpl&) = delete;

    // The previous wrapper, unless it is the same one, is released first.
    HRESULT PutQelWrapper(QelObject* i_pWrapper) override;
    // Creates the wrapper when there is none yet (its creator's result is not reported) and hands it out.
    HRESULT GetQelWrapper(QelObject** o_ppWrapper) override;
    // IKvDbObject::Clone of this entity, the clone handed out as IKvQelObject; Clone's result.
    HRESULT CloneForQel(IKvQelObject** o_ppClone) override;
    // IKvDbObject::CopyFrom with the other entity; E_INVALIDARG for null or a source without IKvDbObject.
    HRESULT CopyFromQel(IKvQelObject* i_ipSource) override;

    QelObject* GetQelWrapperMember() const { return m_pQelObj; }

protected:
    ~IKvQelObjectImpl();
    // Releases the wrapper, when there is one, as described above.
    void ReleaseQelWrapperMember();
    static void ReleaseQelWrapper(QelObject* i_pWrapper);
    // A fresh wrapper in place of the one held.
    void RecreateQelWrapper();

    QelObject* m_pQelObj = nullptr;
};
