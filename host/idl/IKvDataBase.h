// IKvDataBase: the drawing database, the root of an owner chain (the object that is its own owner). Objects
// only pass it through to Save, Load and UpdateRelation; it names the drawing they belong to.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvDbObjMgr;

struct IKvDataBase : IDispatch {
    PRAVEL_UUID(IKvDataBase, "{C2626E88-432A-457F-8E7F-B7B5BEB94291}");

    // The drawing's name (a null name is the empty name).
    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    virtual HRESULT put_Name(BSTR i_bsName) = 0;
    // The tables of the drawing; null with S_FALSE while none is set. The database holds a reference.
    virtual HRESULT GetLayerTable(IKvDbObjMgr** o_ppTable) = 0;
    virtual HRESULT SetLayerTable(IKvDbObjMgr* i_ipTable) = 0;
    virtual HRESULT GetLineTypeTable(IKvDbObjMgr** o_ppTable) = 0;
    virtual HRESULT SetLineTypeTable(IKvDbObjMgr* i_ipTable) = 0;

protected:
    ~IKvDataBase() = default;
};
