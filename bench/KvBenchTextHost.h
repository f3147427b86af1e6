// The host of the benchmarks of texts: the tests' host and fonts, the library's classes registered, and a
// text style of the tests' Western and Chinese TrueType fonts.
#pragma once

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

class KvBenchTextHost {
public:
    KvBenchTextHost() : m_ipFontLib(KvCreateTestFontLib(m_fonts)) {
        CoRegisterInprocServer(&DllGetClassObject, &m_dwServer);
        m_ipStyle = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
        m_ipStyle->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
    }
    ~KvBenchTextHost() {
        m_ipStyle.Release();
        m_ipFontLib.Release();
        CoRevokeInprocServer(m_dwServer);
    }
    KvBenchTextHost(const KvBenchTextHost&) = delete;
    KvBenchTextHost& operator=(const KvBenchTextHost&) = delete;

    const KvTestHost& Host() const { return m_host; }
    const KvTestFontFolder& Fonts() const { return m_fonts; }
    IKvFontLib* FontLib() const { return m_ipFontLib; }
    IKvTxtStyle* Style() const { return m_ipStyle; }

private:
    KvTestHost m_host;
    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_ipFontLib;
    DWORD m_dwServer = 0;
    CComPtr<IKvTxtStyle> m_ipStyle;
};
