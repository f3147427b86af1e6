#include "host/kv/CKvHostObjectRoot.h"

CAtlModule& KvHostModule() {
    static CAtlModule module(false);
    return module;
}
