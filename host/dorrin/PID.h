// PID, the identity record of a database object: its id value, its status bits and the object it belongs to.
// Records are created by their objects (all fields zero) and deleted by them; CPIDManager keeps the
// process-wide table of registered ids.
#pragma once

#include "platform/com/Types.h"

struct IKvDbObject;

// Callers read and write the three leading fields directly, so their order and types are fixed: id value (-1
// marks an invalid identity, 0 one that has no id yet), status bit set, and the object (not referenced).
class PID {
public:
    LONG m_lID = 0;
    LONG m_lStatus = 0;
    IKvDbObject* m_pObject = nullptr;

    PID() = default;
    PID(LONG i_lID, LONG i_lStatus, IKvDbObject* i_pObject)
        : m_lID(i_lID), m_lStatus(i_lStatus), m_pObject(i_pObject) {}
    // A copy is an unregistered record with the same values.
    PID(const PID& i_Other)
        : m_lID(i_Other.m_lID), m_lStatus(i_Other.m_lStatus), m_pObject(i_Other.m_pObject) {}
    PID& operator=(const PID&) = default;
    // Leaves the id table, so that it never refers to a deleted record.
    ~PID();

    void SetStatus(LONG& i_lStatus) { m_lStatus |= i_lStatus; }
    void ClearStatus(LONG& i_lStatus) { m_lStatus &= ~i_lStatus; }
    // Nonzero when every given bit is set (and at least one bit is given).
    BOOL JudgeStatus(LONG i_lStatus) const { return i_lStatus != 0 && (m_lStatus & i_lStatus) == i_lStatus; }
};
