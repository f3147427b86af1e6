#include "src/symbol/CKvGeoTolColl.h"

#include "src/entity/CPravelModule.h"

OBJECT_ENTRY_AUTO(CLSID_KvGeoTolColl, CKvGeoTolColl)
