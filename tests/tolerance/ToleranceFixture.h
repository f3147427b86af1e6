// The fixture of the tolerance value object tests: objects made through the library's class factories, a
// host dimension style to format with, and the texts read back as UTF-16 strings.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimTol.h"
#include "tests/support/HostFixture.h"

#include <string>
#include <vector>

class ToleranceTest : public KvHostTest {
protected:
    ToleranceTest();

    // A new object of the class through its class factory, queried for Q; null when that fails.
    template <class Q>
    static CComPtr<Q> Make(REFCLSID i_clsid) {
        CComPtr<Q> q;
        MakeRaw(i_clsid, uuidof<Q>(), reinterpret_cast<void**>(&q));
        return q;
    }

    // AddTolText (or AddAngTolText) on a text that starts as i_szStart; the result code in *o_phr.
    std::u16string Add(IKvDbDimTol* i_ipTol, const char16_t* i_szStart, HRESULT* o_phr = nullptr,
                       VARIANT_BOOL i_vbAlt = VARIANT_FALSE, bool i_bAng = false) const;
    // GetTolString; the result code in *o_phr.
    std::u16string Plain(IKvDbDimTol* i_ipTol, HRESULT* o_phr = nullptr,
                         VARIANT_BOOL i_vbAlt = VARIANT_FALSE) const;

    static std::vector<BYTE> Saved(IKvDbDimTol* i_ipTol);
    static CComPtr<IStream> StreamOf(const std::vector<BYTE>& i_bytes);

    CComPtr<IKvDimStyle> m_style;

private:
    static void MakeRaw(REFCLSID i_clsid, REFIID i_riid, void** o_ppv);
};

std::u16string Text(BSTR i_bs);
