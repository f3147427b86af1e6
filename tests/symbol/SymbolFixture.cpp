#include "tests/symbol/SymbolFixture.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDispData.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/entity/KvEntityRecord.h"

#include <bit>
#include <cstring>
#include <sstream>

void SymbolTest::SetUp() {
    ASSERT_EQ(CoRegisterInprocServer(&DllGetClassObject, &m_dwServer), S_OK);
}

void SymbolTest::TearDown() {
    CoRevokeInprocServer(m_dwServer);
}

CComPtr<IKvDbDimGeoTol> SymbolTest::NewFrame() const {
    CComPtr<IKvDbDimGeoTol> frame = m_host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    EXPECT_NE(frame, nullptr);
    if (CComQIPtr<IKvDbObject> obj{frame})
        obj->Validate(TRUE, nullptr);
    return frame;
}

CComPtr<IKvColor> SymbolTest::NewColor(LONG i_lRgb) const {
    CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
    if (color != nullptr)
        color->put_Color(i_lRgb);
    return color;
}

CComPtr<IXYZ> SymbolTest::Point(double i_dX, double i_dY) const {
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IKvGeoTolStyle> SymbolTest::NewStyle(double i_dScale) const {
    CComPtr<IKvGeoTolStyle> style = m_host.Db<IKvGeoTolStyle>(DoObj114);
    if (style != nullptr)
        style->put_Scale(i_dScale);
    return style;
}

CComPtr<IStream> SymbolTest::NewStream() {
    CComPtr<IStream> stream;
    KvCreateHostStream(&stream);
    return stream;
}

CComPtr<IStream> SymbolTest::StreamOf(const Bytes& i_Bytes) {
    CComPtr<IStream> stream = NewStream();
    stream->Write(i_Bytes.data(), static_cast<ULONG>(i_Bytes.size()), nullptr);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return stream;
}

Bytes SymbolTest::StreamBytes(IStream* i_ipStream) {
    ULARGE_INTEGER end{};
    i_ipStream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
    i_ipStream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    Bytes bytes(static_cast<std::size_t>(end.QuadPart));
    ULONG read = 0;
    i_ipStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

Bytes SymbolTest::Saved(IUnknown* i_ipObj) {
    CComQIPtr<IKvDbObject> obj(i_ipObj);
    EXPECT_NE(obj, nullptr);
    CComPtr<IStream> stream = NewStream();
    EXPECT_EQ(obj->Save(nullptr, stream, nullptr), S_OK);
    return StreamBytes(stream);
}

HRESULT SymbolTest::LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes) {
    CComQIPtr<IKvDbObject> obj(i_ipObj);
    if (obj == nullptr)
        return E_NOINTERFACE;
    return obj->Load(nullptr, StreamOf(i_Bytes), nullptr);
}

Bytes SymbolTest::OwnData(IKvDbDimGeoTol* i_ipFrame) {
    CComQIPtr<IKvDbEntity> entity(i_ipFrame);
    CComPtr<IKvAttribData> att;
    CComPtr<IKvDispData> disp;
    entity->GetAttData(&att);
    entity->GetDispData(&disp);
    const Bytes common = Concat({OwnRecord(att.p), OwnRecord(disp.p)});
    const Bytes record = Saved(i_ipFrame);
    const std::size_t at = kKvDbObjectHeaderSize + 1 + 4;
    if (record.size() < at + common.size() ||
        !std::equal(common.begin(), common.end(), record.begin() + static_cast<long>(at)))
        return {};
    return Bytes(record.begin() + static_cast<long>(at + common.size()), record.end());
}

Bytes Le16(SHORT i_sValue) {
    return {static_cast<BYTE>(i_sValue & 0xFF), static_cast<BYTE>((i_sValue >> 8) & 0xFF)};
}

Bytes Le32(LONG i_lValue) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<BYTE>((static_cast<ULONG>(i_lValue) >> (8 * i)) & 0xFF);
    return b;
}

Bytes LeF64(double i_dValue) {
    const auto bits = std::bit_cast<ULONGLONG>(i_dValue);
    Bytes b(8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<BYTE>((bits >> (8 * i)) & 0xFF);
    return b;
}

Bytes Str(std::u16string_view i_sText) {
    Bytes b = Le32(static_cast<LONG>((i_sText.size() + 1) * 2));
    for (char16_t c : i_sText) {
        b.push_back(static_cast<BYTE>(c & 0xFF));
        b.push_back(static_cast<BYTE>(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> i_Parts) {
    Bytes all;
    for (const Bytes& part : i_Parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::u16string BstrText(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

::testing::AssertionResult SameBytes(const Bytes& i_Expected, const Bytes& i_Actual) {
    if (i_Expected == i_Actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < i_Expected.size() && at < i_Actual.size() && i_Expected[at] == i_Actual[at])
        ++at;
    std::ostringstream out;
    out << "sizes " << i_Expected.size() << " and " << i_Actual.size() << ", first difference at " << at;
    return ::testing::AssertionFailure() << out.str();
}
