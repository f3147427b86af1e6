// The database-object wrappers of the host's run-time extension library (QelDb): QelDbObject for any database
// object, QelDbEntity for entities (also the generic wrapper the factory makes for an entity class,
// IKvClassFactoryList::CreateQelWrapperFor), and QelDbProxyEntity for proxy-capable entities. Data and class
// ids as in QelObject.h.
#pragma once

#include "host/qel/QelObject.h"

struct IKvDbObject;
struct IKvDbEntity;

// Declares a wrapper class Name derived from Base with its own wrapper class id.
#define PRAVEL_QEL_WRAPPER(Name, Base, text)                                                                 \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        static constexpr CLSID kWrapperClassID = pravel::com::GuidLiteral(text);                             \
        explicit Name(IKvQelObject* i_ipQelObj) : Base(i_ipQelObj) {}                                        \
        const CLSID& GetWrapperClassID() const override { return kWrapperClassID; }                          \
    }

class QelDbObject : public QelObject {
public:
    static constexpr CLSID kWrapperClassID =
        pravel::com::GuidLiteral("{3B60AFEC-E69F-4237-A915-FFEB161AB76B}");
    explicit QelDbObject(IKvQelObject* i_ipQelObj) : QelObject(i_ipQelObj) {}
    const CLSID& GetWrapperClassID() const override { return kWrapperClassID; }
    // The bound object's IKvDbObject with a reference; E_FAIL (out null) while unbound.
    HRESULT GetDbObject(IKvDbObject** o_ppObj) const;
};

class QelDbEntity : public QelDbObject {
public:
    static constexpr CLSID kWrapperClassID =
        pravel::com::GuidLiteral("{96A80E0A-07D2-4958-BEAE-03D17017F5EA}");
    explicit QelDbEntity(IKvQelObject* i_ipQelObj) : QelDbObject(i_ipQelObj) {}
    const CLSID& GetWrapperClassID() const override { return kWrapperClassID; }
    // The bound entity's IKvDbEntity with a reference; E_FAIL (out null) while unbound or not an entity.
    HRESULT GetDbEntity(IKvDbEntity** o_ppEnt) const;
};

PRAVEL_QEL_WRAPPER(QelDbProxyEntity, QelDbEntity, "{AC5E0DE7-B9FB-4F40-91C7-BD80FCD59BE5}");
