// CPIDManager, the static services of the identity library: an object's own record, ids for clones, the
// process-wide table of registered ids, and the status question asked of relations.
//
// The id table maps id values to records and keeps them unique: SetSelfPID registers an object's record under
// its id value, or under a fresh one when the value is 0, negative other than -1, or already held by another
// record. Fresh ids count up from 1, past the highest id registered so far, and skip ids in use. A record
// whose id is -1 (invalid identity) is never registered. A record leaves the table when it is deleted or
// registered again under another id; a record whose id value was changed behind the table's back is no longer
// found under its old id. An erased object leaves its id registered with a record that holds no object, as
// the host's database keeps an erased object's identity: relations that name the id find the object gone.
// The table has a lock of its own: objects are cloned (a dimension's style during its generation) and
// released on whichever thread uses them.
#pragma once

#include "host/dorrin/PID.h"

#include <unordered_map>

struct IKvDbObject;
struct IKvDbRelation;

// The identity map handed to UpdateRelation (as a LONG_PTR pointing at one of these, or 0): old id -> new id.
using KvIdMap = std::unordered_map<LONG, LONG>;

class CPIDManager {
public:
    // The object's own record (IKvDbObject::GetPID), not owned by the caller; null for a null object.
    static PID* GetSelfPID(IKvDbObject* i_ipObj);
    // Gives a new object (a clone) the id value; nothing happens without a record.
    static void SetObjSelfID(IKvDbObject* i_ipObj, LONG& i_lID);
    // Registers a finished clone's record in the id table, giving it a fresh id when its own is taken or
    // unset.
    static void SetSelfPID(IKvDbObject* i_ipObj);
    // Nonzero when the relation carries the bits (its own JudgeStatus); zero for a null relation.
    static BOOL JudgeStatus(IKvDbRelation* i_ipRelation, LONG& i_lStatus);

    // The registered record of an id value, or null; the record of an erased object holds no object.
    static PID* FindPID(LONG i_lID);
    // Erases a registered object from the drawing: its id stays registered with a record of the table's own
    // that holds no object, until an object is registered under that id again (SetSelfPID); fresh ids skip
    // it. The object keeps its own record, no longer registered.
    static void EraseObject(IKvDbObject* i_ipObj);
    // Takes a record out of the table (its destructor does this).
    static void Unregister(const PID* i_pPID);
    // Empties the table and starts fresh ids at 1 again.
    static void ResetForTests();
};
