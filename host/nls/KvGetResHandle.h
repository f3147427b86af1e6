// KvGetResHandle, the module handles of the host's resource libraries. The one resource library is
// "Mirrol.dll": its handle is a module handle of this process (no file is loaded) whose string table is
// installed on first use, so that callers load its strings with LoadString after switching the resource
// instance to it.
#pragma once

#include "platform/com/Types.h"

// The handle of the named resource library (the file name, compared ignoring case), or null for any other
// name.
HINSTANCE KvGetResHandle(LPCWSTR i_szName);
