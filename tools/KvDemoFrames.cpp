#include "tools/KvDemoFrames.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvEntityRecord.h"
#include "tools/KvDemoHost.h"

namespace {

struct DemoRow {
    LONG lSymbol;
    const char16_t* szPrefix;
    const char16_t* szValue;
    const char16_t* szPostfix;
    const char16_t* szDatum1;
    const char16_t* szDatum2;
};
// Position (symbol 9) of a hole at maximum material, flatness (1), circular run-out (11) to A-B.
constexpr DemoRow kRows[] = {
    {9, u"%%c", u"0.05", u"M", u"A", u"B"},
    {1, u"", u"0.02", u"", u"", u""},
    {11, u"", u"0.1", u"", u"A", u"B"},
};

CComPtr<IKvDbObject> ObjectOf(IKvDbDimGeoTol* i_ipFrame) {
    return CComQIPtr<IKvDbObject>(i_ipFrame);
}

std::vector<BYTE> RecordOf(IKvDbDimGeoTol* i_ipFrame) {
    std::vector<BYTE> bytes;
    CComPtr<IStream> stream;
    if (SUCCEEDED(KvCreateHostStream(&stream)) &&
        SUCCEEDED(ObjectOf(i_ipFrame)->Save(nullptr, stream, nullptr)))
        GetMemoryStreamBytes(stream, &bytes);
    return bytes;
}

} // namespace

HRESULT KvDemoFrames::Make(IKvClassFactoryList* i_ipFactory) {
    CComPtr<IKvDbDimGeoTol> frame = KvDemoCreateDb<IKvDbDimGeoTol>(i_ipFactory, DoDbDimGeoTol);
    CComPtr<IKvGeoTolColl> rows = KvDemoCreateDb<IKvGeoTolColl>(i_ipFactory, DoGeoTolColl);
    CComPtr<IKvIXYZColl> leader = KvDemoCreateMath<IKvIXYZColl>(i_ipFactory, MoIXYZColl);
    CComPtr<IKvDbRefPt> start = KvDemoCreateDb<IKvDbRefPt>(i_ipFactory, DoDbRefPt);
    CComPtr<IKvColor> colour = KvDemoCreateDb<IKvColor>(i_ipFactory, DoColor);
    if (!frame || !rows || !leader || !start || !colour)
        return E_FAIL;
    for (const DemoRow& r : kRows) {
        CComPtr<IKvGeoTol> row = KvDemoCreateDb<IKvGeoTol>(i_ipFactory, DoGeoTol);
        if (!row)
            return E_FAIL;
        row->put_Symbol(r.lSymbol);
        row->put_TolePrefix1(CComBSTR(r.szPrefix));
        row->put_ToleVal1(CComBSTR(r.szValue));
        row->put_TolePostfix1(CComBSTR(r.szPostfix));
        row->put_Datum1(CComBSTR(r.szDatum1));
        row->put_Datum2(CComBSTR(r.szDatum2));
        rows->AddTail(row, nullptr);
    }
    for (const auto& [x, y] : {std::pair{40.0, -230.0}, std::pair{55.0, -215.0}}) {
        CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
        if (!pt)
            return E_FAIL;
        pt->PutXYZ(x, y, 0.0);
        leader->AddTail(pt, nullptr);
    }
    CComPtr<IXYZ> tip = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (!tip)
        return E_FAIL;
    tip->PutXYZ(30.0, -240.0, 0.0);
    start->SetCalcPt(tip);
    colour->put_Color(kDemoBlue);
    ObjectOf(frame)->Validate(TRUE, nullptr);
    HRESULT hr = frame->put_GeoTols(rows);
    if (SUCCEEDED(hr))
        hr = frame->put_LeaderPts(leader);
    if (SUCCEEDED(hr))
        hr = frame->put_StaRefPt(start);
    if (SUCCEEDED(hr))
        hr = frame->put_TopNote(CComBSTR(u"2x"));
    if (SUCCEEDED(hr))
        hr = frame->put_BottomNote(CComBSTR(u"ISO 1101"));
    if (SUCCEEDED(hr))
        hr = frame->put_AllRoundSymbol(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = frame->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(3.5));
    if (SUCCEEDED(hr))
        hr = frame->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(colour.p)));
    if (SUCCEEDED(hr))
        hr = frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(1.0));
    if (SUCCEEDED(hr))
        hr = frame->SetOverrideProperty(kGeoTolOvrHasTol2, CComVariant(false));
    if (FAILED(hr))
        return hr;
    m_Frames.push_back(frame);
    return S_OK;
}

HRESULT KvDemoFrames::Save(IStream* i_ipStream) const {
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_Frames.size()));
    for (const CComPtr<IKvDbDimGeoTol>& frame : m_Frames)
        if (SUCCEEDED(hr))
            hr = ObjectOf(frame)->Save(nullptr, i_ipStream, nullptr);
    return hr;
}

HRESULT KvDemoFrames::Load(IKvClassFactoryList* i_ipFactory, IStream* i_ipStream) {
    m_Frames.clear();
    LONG count = 0;
    HRESULT hr = KvReadLong(i_ipStream, count);
    if (SUCCEEDED(hr) && (count < 0 || count > 1024))
        hr = E_FAIL;
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<IKvDbDimGeoTol> frame = KvDemoCreateDb<IKvDbDimGeoTol>(i_ipFactory, DoDbDimGeoTol);
        if (!frame)
            return E_FAIL;
        ObjectOf(frame)->Validate(TRUE, nullptr);
        hr = ObjectOf(frame)->Load(nullptr, i_ipStream, nullptr);
        if (SUCCEEDED(hr))
            m_Frames.push_back(frame);
    }
    return hr;
}

bool KvDemoFrames::SameAs(const KvDemoFrames& i_Other) const {
    if (m_Frames.size() != i_Other.m_Frames.size())
        return false;
    for (std::size_t i = 0; i < m_Frames.size(); ++i)
        if (RecordOf(m_Frames[i]) != RecordOf(i_Other.m_Frames[i]))
            return false;
    return true;
}
