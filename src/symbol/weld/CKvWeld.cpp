#include "src/symbol/weld/CKvWeld.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolRecord.h"

#include <iterator>
#include <utility>

OBJECT_ENTRY_AUTO(CLSID_KvWeld, CKvWeld)

HRESULT CKvWeld::GetCode(eCode i_eCode, INT* o_piValue) const {
    if (o_piValue == nullptr)
        return E_INVALIDARG;
    *o_piValue = m_Data.codes[i_eCode];
    return S_OK;
}

HRESULT CKvWeld::PutCode(eCode i_eCode, INT i_iValue) {
    m_Data.codes[i_eCode] = i_iValue;
    return S_OK;
}

HRESULT CKvWeld::GetText(eText i_eText, BSTR* o_pbsValue) const {
    return KvSymbolGiveText(m_Data.texts[i_eText], o_pbsValue);
}

HRESULT CKvWeld::PutText(eText i_eText, BSTR i_bsValue) {
    m_Data.texts[i_eText] = KvSymbolText(i_bsValue);
    return S_OK;
}

void CKvWeld::ReadValues(pravel::symbol::KvWeldValues& o_Values) const {
    // The texts in weld text index order.
    static constexpr eText kOrder[pravel::symbol::kWeldTextCount] = {
        kUpLeft,     kUpMiddle, kUpRight1, kUpRight2,  kDownLeft,   kDownMiddle,  kDownRight1,
        kDownRight2, kCaption,  kUpSpace,  kDownSpace, kUpInSymbol, kDownInSymbol};
    o_Values.iUpBasic = m_Data.codes[kUpBasic];
    o_Values.iDownBasic = m_Data.codes[kDownBasic];
    o_Values.iUpAux = m_Data.codes[kUpAux];
    o_Values.iDownAux = m_Data.codes[kDownAux];
    o_Values.iSupplement = m_Data.codes[kSupplement];
    o_Values.iSpecial = m_Data.codes[kSpecial];
    o_Values.sDotLine = m_Data.sDotLine;
    for (std::size_t i = 0; i < std::size(kOrder); ++i) {
        const std::u16string& text = m_Data.texts[kOrder[i]];
        o_Values.texts[i].assign(text, 0, text.find(u'\0'));
    }
    o_Values.bCaptionFrm = m_Data.iCaptionFrm == 1;
    o_Values.iLocation = m_Data.iLocation;
}

HRESULT CKvWeld::get_DotLine(SHORT* o_psValue) {
    if (o_psValue == nullptr)
        return E_INVALIDARG;
    *o_psValue = m_Data.sDotLine;
    return S_OK;
}

HRESULT CKvWeld::put_DotLine(SHORT i_sValue) {
    m_Data.sDotLine = i_sValue;
    return S_OK;
}

HRESULT CKvWeld::get_CaptionFrm(VARIANT_BOOL* o_pvbValue) {
    if (o_pvbValue == nullptr)
        return E_INVALIDARG;
    *o_pvbValue = m_Data.iCaptionFrm == 1 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvWeld::put_CaptionFrm(VARIANT_BOOL i_vbValue) {
    m_Data.iCaptionFrm = i_vbValue == VARIANT_TRUE ? 1 : 0;
    return S_OK;
}

HRESULT CKvWeld::get_Location(INT* o_piValue) {
    if (o_piValue == nullptr)
        return E_INVALIDARG;
    *o_piValue = m_Data.iLocation;
    return S_OK;
}

HRESULT CKvWeld::put_Location(INT i_iValue) {
    m_Data.iLocation = i_iValue;
    return S_OK;
}

HRESULT CKvWeld::Save(IStorage*, IStream* i_pStm, IKvDataBase*) {
    if (i_pStm == nullptr)
        return E_POINTER;
    HRESULT hr = S_OK;
    for (std::size_t i = 0; i < kCodeCount && SUCCEEDED(hr); ++i)
        hr = KvWriteLong(i_pStm, m_Data.codes[i]);
    if (SUCCEEDED(hr))
        hr = KvWriteShort(i_pStm, m_Data.sDotLine);
    for (std::size_t i = 0; i < kTextCount && SUCCEEDED(hr); ++i)
        hr = KvWriteSymbolString(i_pStm, m_Data.texts[i]);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_pStm, m_Data.iCaptionFrm);
    if (SUCCEEDED(hr))
        hr = KvWriteLong(i_pStm, m_Data.iLocation);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvWeld::Load(IStorage*, IStream* i_pStm, IKvDataBase*) {
    if (i_pStm == nullptr)
        return E_POINTER;
    // The whole record is read before the record takes any of it.
    Data data;
    const HRESULT hr = KvReadWholeRecord(i_pStm, [&] {
        HRESULT read = S_OK;
        for (std::size_t i = 0; i < kCodeCount && SUCCEEDED(read); ++i)
            read = KvReadLong(i_pStm, data.codes[i]);
        if (SUCCEEDED(read))
            read = KvReadShort(i_pStm, data.sDotLine);
        for (std::size_t i = 0; i < kTextCount && SUCCEEDED(read); ++i)
            read = KvReadSymbolString(i_pStm, data.texts[i]);
        if (SUCCEEDED(read))
            read = KvReadLong(i_pStm, data.iCaptionFrm);
        if (SUCCEEDED(read))
            read = KvReadLong(i_pStm, data.iLocation);
        return read;
    });
    if (FAILED(hr))
        return hr;
    m_Data = std::move(data);
    return S_OK;
}

HRESULT CKvWeld::CopyFrom(IKvWeld* i_ipWeld) {
    if (i_ipWeld == nullptr)
        return E_INVALIDARG;
    if (i_ipWeld == this)
        return S_OK;
    // Through the source's getters and this record's setters, in the order of the interface.
    using GetCodeFn = HRESULT (IKvWeld::*)(INT*);
    using PutCodeFn = HRESULT (IKvWeld::*)(INT);
    using GetTextFn = HRESULT (IKvWeld::*)(BSTR*);
    using PutTextFn = HRESULT (IKvWeld::*)(BSTR);
    static constexpr std::pair<GetCodeFn, PutCodeFn> kCodes[] = {
        {&IKvWeld::get_UpBasicSymbol, &IKvWeld::put_UpBasicSymbol},
        {&IKvWeld::get_DownBasicSymbol, &IKvWeld::put_DownBasicSymbol},
        {&IKvWeld::get_UpAuxiliarySymbol, &IKvWeld::put_UpAuxiliarySymbol},
        {&IKvWeld::get_DownAuxiliarySymbol, &IKvWeld::put_DownAuxiliarySymbol},
        {&IKvWeld::get_SupplementSymbol, &IKvWeld::put_SupplementSymbol},
        {&IKvWeld::get_SpecialSymbol, &IKvWeld::put_SpecialSymbol},
    };
    static constexpr std::pair<GetTextFn, PutTextFn> kTexts[] = {
        {&IKvWeld::get_UpRightText1, &IKvWeld::put_UpRightText1},
        {&IKvWeld::get_UpLeftText, &IKvWeld::put_UpLeftText},
        {&IKvWeld::get_DownLeftText, &IKvWeld::put_DownLeftText},
        {&IKvWeld::get_UpRightText2, &IKvWeld::put_UpRightText2},
        {&IKvWeld::get_DownRightText1, &IKvWeld::put_DownRightText1},
        {&IKvWeld::get_DownRightText2, &IKvWeld::put_DownRightText2},
        {&IKvWeld::get_UpMiddleText, &IKvWeld::put_UpMiddleText},
        {&IKvWeld::get_DownMiddleText, &IKvWeld::put_DownMiddleText},
        {&IKvWeld::get_Caption, &IKvWeld::put_Caption},
        {&IKvWeld::get_UpSpace, &IKvWeld::put_UpSpace},
        {&IKvWeld::get_DownSpace, &IKvWeld::put_DownSpace},
        {&IKvWeld::get_UpTextInSymbol, &IKvWeld::put_UpTextInSymbol},
        {&IKvWeld::get_DownTextInSymbol, &IKvWeld::put_DownTextInSymbol},
    };
    // Every value is read before any is set, so that a source that fails leaves this record as it was.
    // Each accessor is bound to a name first: GCC's bounds check misreads an array element called through
    // ->* directly.
    std::array<INT, std::size(kCodes)> codes{};
    HRESULT hr = S_OK;
    for (std::size_t i = 0; i < codes.size() && SUCCEEDED(hr); ++i) {
        const GetCodeFn get = kCodes[i].first;
        hr = (i_ipWeld->*get)(&codes[i]);
    }
    SHORT dotLine = kWeldNoDotLine;
    if (SUCCEEDED(hr))
        hr = i_ipWeld->get_DotLine(&dotLine);
    std::array<CComBSTR, std::size(kTexts)> texts;
    for (std::size_t i = 0; i < texts.size() && SUCCEEDED(hr); ++i) {
        const GetTextFn get = kTexts[i].first;
        hr = (i_ipWeld->*get)(&texts[i]);
    }
    INT location = 0;
    if (SUCCEEDED(hr))
        hr = i_ipWeld->get_Location(&location);
    VARIANT_BOOL captionFrm = VARIANT_FALSE;
    if (SUCCEEDED(hr))
        hr = i_ipWeld->get_CaptionFrm(&captionFrm);
    if (FAILED(hr))
        return hr;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const PutCodeFn put = kCodes[i].second;
        (this->*put)(codes[i]);
    }
    put_DotLine(dotLine);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PutTextFn put = kTexts[i].second;
        (this->*put)(texts[i]);
    }
    put_Location(location);
    put_CaptionFrm(captionFrm);
    return S_OK;
}

HRESULT CKvWeld::Clone(IKvWeld** o_ippWeld) {
    return KvCloneRecord<IKvWeld>(
        this, [](IKvWeld** o_pp) { return KvCreateListObject(McfWeld, o_pp); }, o_ippWeld);
}
