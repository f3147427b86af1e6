# Precompiled headers (PRAVEL_PCH): the standard headers and the platform, host and test-framework headers that
# most units of a layer include, parsed once per target instead of once per unit. A layer's list names only what
# that layer may include. Off by default, so that the trees built without it (ThreadSanitizer, release, the
# demonstration) still catch a unit that forgets one of its own includes.
#
# pravel_precompile(<target> <platform|host|test-platform|test>) gives the target the list of its layer.

set(PRAVEL_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <list> <map> <memory> <string>
    <string_view> <unordered_map> <utility> <vector>)
set(PRAVEL_PCH_PLATFORM ${PRAVEL_PCH_STD}
    [["platform/com/Types.h"]] [["platform/com/Unknown.h"]] [["platform/com/Bstr.h"]] [["platform/com/CString.h"]]
    [["platform/com/ComPtr.h"]] [["platform/com/CComBSTR.h"]] [["platform/com/Variant.h"]]
    [["platform/com/CComVariant.h"]] [["platform/com/Dispatch.h"]] [["platform/com/AtlCom.h"]]
    [["platform/com/Stream.h"]] [["platform/com/LibraryLock.h"]])
set(PRAVEL_PCH_HOST ${PRAVEL_PCH_PLATFORM}
    [["host/math/XYZ.h"]] [["host/idl/IXYZ.h"]] [["host/idl/IMatrix.h"]] [["host/idl/IKvDbObject.h"]]
    [["host/idl/IKvDbEntity.h"]] [["host/idl/IKvAttribData.h"]] [["host/idl/IKvClassFactoryList.h"]]
    [["host/idl/IKvGiDevice.h"]] [["host/idl/IKvTxtStyle.h"]] [["host/idl/IKvDimStyle.h"]]
    [["host/idl/IKvDbRefPt.h"]] [["host/idl/IKvDbObjColl.h"]] [["host/idl/IKvDispData.h"]])
set(PRAVEL_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

function(pravel_precompile target layer)
    if(NOT PRAVEL_PCH)
        return()
    endif()
    if(layer STREQUAL "platform")
        set(headers ${PRAVEL_PCH_PLATFORM})
    elseif(layer STREQUAL "host")
        set(headers ${PRAVEL_PCH_HOST})
    elseif(layer STREQUAL "test-platform")
        set(headers ${PRAVEL_PCH_PLATFORM} ${PRAVEL_PCH_GTEST})
    elseif(layer STREQUAL "test")
        set(headers ${PRAVEL_PCH_HOST} ${PRAVEL_PCH_GTEST})
    else()
        message(FATAL_ERROR "pravel_precompile: unknown layer ${layer}")
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
