// IKvDbObjMgr: a table of database objects (the layer table, the line-type table, the style tables). Its
// members are database objects whose owner (IKvDbObject::GetOwner) is the table; the table object answers
// IKvDbObject too. Positions as in IKvHostCollection.h: serial numbers, 0 = none, E_INVALIDARG for a
// position that names no member, E_FAIL for position 0 where a member is needed.
//
// The status walk visits only members that carry every bit of the given status (0x40000000: the valid ones),
// in table order; the plain walk visits every member.
#pragma once

#include "platform/com/Dispatch.h"

struct IKvDbObject;

struct IKvDbObjMgr : IDispatch {
    PRAVEL_UUID(IKvDbObjMgr, "{0596D5B4-5018-41AF-BE00-103F8DFDC45D}");

    // Appends the object and makes the table its owner; S_FALSE when it is a member already. The table
    // holds a reference to each member.
    virtual HRESULT AddMember(IKvDbObject* i_ipObj) = 0;
    // Takes the member out (its owner becomes none); S_FALSE when it is no member.
    virtual HRESULT RemoveMember(IKvDbObject* i_ipObj) = 0;
    virtual HRESULT GetMemberCount(LONG* o_plCount) = 0;

    virtual HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) = 0;
    virtual HRESULT GetNext(LONG_PTR* io_plpPosition, IKvDbObject** o_ppObj) = 0;
    // The position of the first member with the status bits (0 when none).
    virtual HRESULT GetHeadStatusPosition(LONG i_lStatus, LONG_PTR* o_plpPosition) = 0;
    // The member at the position (which must carry the bits, else E_INVALIDARG); the position moves to the
    // next member with the bits, 0 past the last.
    virtual HRESULT GetStatusNext(LONG i_lStatus, LONG_PTR* io_plpPosition, IKvDbObject** o_ppObj) = 0;

protected:
    ~IKvDbObjMgr() = default;
};
