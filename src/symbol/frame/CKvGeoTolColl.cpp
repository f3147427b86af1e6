/*
 * Enters the collection class in the object map under its class id.
 */
#include "src/symbol/frame/CKvGeoTolColl.h"

#include "src/entity/CPravelModule.h"

OBJECT_ENTRY_AUTO(CLSID_KvGeoTolColl, CKvGeoTolColl)
