// A small in-process server for the registration tests: one class, served through DllGetClassObject.
#include "platform/com/AtlCom.h"
#include "platform/com/DllExports.h"
#include "tests/platform/server/ITestServerThing.h"

namespace {

constexpr CLSID CLSID_TestServerThing = pravel::com::GuidLiteral("{22222222-0000-4000-8000-0000000000AA}");

class CTestServerThing : public CComObjectRootEx<CComSingleThreadModel>,
                         public ITestServerThing,
                         public CComCoClass<CTestServerThing, &CLSID_TestServerThing> {
public:
    static HRESULT UpdateRegistry(BOOL) { return S_OK; }
    BEGIN_COM_MAP(CTestServerThing)
    COM_INTERFACE_ENTRY(ITestServerThing)
    END_COM_MAP()
    LONG Answer() override { return 42; }
};

BEGIN_OBJECT_MAP(ServerObjectMap)
OBJECT_ENTRY(CLSID_TestServerThing, CTestServerThing)
END_OBJECT_MAP()

CAtlDllModule g_serverModule(ServerObjectMap);

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return g_serverModule.DllGetClassObject(rclsid, riid, ppv);
}

extern "C" HRESULT DllCanUnloadNow() {
    return g_serverModule.DllCanUnloadNow();
}
