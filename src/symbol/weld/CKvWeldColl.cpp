#include "src/symbol/weld/CKvWeldColl.h"

#include "src/entity/CPravelModule.h"

OBJECT_ENTRY_AUTO(CLSID_KvWeldColl, CKvWeldColl)
