/*
 * Creates the object, relation, grip and curve collections, which are all instances of one
 * template and differ only in their interface. The item interface headers are included here, where
 * the template is instantiated, so a further collection kind needs its own include and creator.
 */
#include "host/db/CKvPlainColl.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGrip.h"

HRESULT KvCreateObjColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlainColl<IKvDbObjColl>>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateReltnColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlainColl<IKvDbReltnColl>>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateGripColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlainColl<IKvGripColl>>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateGeCurveColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlainColl<IKvGeCurveColl>>(i_ipOuter, o_ppObj);
}
