#include "tests/tolerance/ToleranceFixture.h"

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/DllExports.h"
#include "platform/com/Stream.h"
#include "platform/com/Unknown.h"

std::u16string Text(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

ToleranceTest::ToleranceTest() : m_style(m_host.Db<IKvDimStyle>(DoDimStyle)) {}

void ToleranceTest::MakeRaw(REFCLSID i_clsid, REFIID i_riid, void** o_ppv) {
    *o_ppv = nullptr;
    CComPtr<IClassFactory> factory;
    if (SUCCEEDED(DllGetClassObject(i_clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) &&
        factory)
        factory->CreateInstance(nullptr, i_riid, o_ppv);
}

std::u16string ToleranceTest::Add(IKvDbDimTol* i_ipTol, const char16_t* i_szStart, HRESULT* o_phr,
                                  VARIANT_BOOL i_vbAlt, bool i_bAng) const {
    BSTR text = SysAllocString(i_szStart);
    const HRESULT hr = i_bAng ? i_ipTol->AddAngTolText(m_style, &text, i_vbAlt)
                              : i_ipTol->AddTolText(m_style, &text, i_vbAlt);
    if (o_phr != nullptr)
        *o_phr = hr;
    std::u16string result = Text(text);
    SysFreeString(text);
    return result;
}

std::u16string ToleranceTest::Plain(IKvDbDimTol* i_ipTol, HRESULT* o_phr, VARIANT_BOOL i_vbAlt) const {
    CComBSTR text;
    const HRESULT hr = i_ipTol->GetTolString(m_style, &text, i_vbAlt);
    if (o_phr != nullptr)
        *o_phr = hr;
    return Text(text);
}

std::vector<BYTE> ToleranceTest::Saved(IKvDbDimTol* i_ipTol) {
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    std::vector<BYTE> bytes;
    if (SUCCEEDED(i_ipTol->Save(stream)))
        GetMemoryStreamBytes(stream, &bytes);
    return bytes;
}

CComPtr<IStream> ToleranceTest::StreamOf(const std::vector<BYTE>& i_bytes) {
    CComPtr<IStream> stream;
    CMemoryStream::Create(i_bytes.data(), i_bytes.size(), &stream);
    return stream;
}
