// Runs arbitrary text as a registry script, registering and unregistering it.
#include "platform/com/Registrar.h"
#include "platform/win/Registry.h"
#include "platform/win/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string script =
        pravel::win::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    CRegObject registrar;
    registrar.AddReplacement(u"MODULE", u"/usr/lib/libPravel.so");
    if (SUCCEEDED(registrar.StringRegister(script.c_str())))
        registrar.StringUnregister(script.c_str());
    RegistryResetForTests();
    return 0;
}
