// QelObject, the base of the host's run-time extension wrappers (library Qel): a plain C++ object bound to an
// entity through the entity's glue interface IKvQelObject, carrying the extension program's own data of the
// entity, which the entity saves and loads in its record through saveData and loadData.
//
// The wrapper does not hold a reference to its entity (the entity owns the wrapper); the entity unbinds it
// (SetQelObject(null)) before it releases it through the host's factory, which deletes it.
//
// Decisions of the host's extension library:
// - getClassID gives the class id of the bound entity (IKvDbObject::GetClassID through the glue), so that a
//   record whose header carries the wrapper's class id is re-created by that id through the host's factory;
//   an unbound wrapper, or one whose entity does not answer, gives its own wrapper class id
//   (GetWrapperClassID).
// - The wrapper's data: a user tag (text) and a user value (32-bit integer) that extension programs set; a
// new
//   wrapper has the empty tag and value 0. Record (little-endian): tag (int32 count of UTF-16 code units, the
//   units; at most kKvMaxRecordStringUnits), value (int32). loadData refuses a short or damaged record
//   (E_FAIL; wrapper unchanged, stream put back); saveData returns the stream's error.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <string>

struct IStream;
struct IKvQelObject;

class QelObject {
public:
    explicit QelObject(IKvQelObject* i_ipQelObj) : m_ipQelObj(i_ipQelObj) {}
    QelObject(const QelObject&) = delete;
    QelObject& operator=(const QelObject&) = delete;

    // The virtual table begins with these three, in this order.
    virtual HRESULT getClassID(CLSID* o_pClsid);
    virtual HRESULT saveData(IStream* i_ipStream);
    virtual HRESULT loadData(IStream* i_ipStream);
    virtual ~QelObject() = default;
    // The wrapper class's own id.
    virtual const CLSID& GetWrapperClassID() const;

    // Binds the wrapper to an entity's glue, or unbinds it (null).
    void SetQelObject(IKvQelObject* i_ipQelObj) { m_ipQelObj = i_ipQelObj; }
    IKvQelObject* GetQelObject() const { return m_ipQelObj; }
    // The bound entity's interface; E_FAIL (out null) while unbound.
    HRESULT QueryQelObject(REFIID i_riid, void** o_ppv) const;

    const std::u16string& GetUserTag() const { return m_UserTag; }
    // E_INVALIDARG, unchanged, for a tag longer than a record carries.
    HRESULT SetUserTag(std::u16string i_Tag);
    LONG GetUserValue() const { return m_lUserValue; }
    void SetUserValue(LONG i_lValue) { m_lUserValue = i_lValue; }

private:
    IKvQelObject* m_ipQelObj;
    std::u16string m_UserTag;
    LONG m_lUserValue = 0;
};

inline constexpr CLSID CLSID_QelObject = pravel::com::GuidLiteral("{8D15268A-7E4D-4134-9792-D19BEB0BAA68}");
