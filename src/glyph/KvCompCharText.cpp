#include "src/glyph/KvCompCharText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/font/CKvCharGlyph.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"
#include "src/idl/IKvDbText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

CComPtr<IKvClassFactoryList> HostFactory() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown)
        unknown->QueryInterface(&factory);
    return factory;
}

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

CString StringOf(const CComBSTR& bs) {
    return CString(bs.m_str, static_cast<int>(bs.Length()));
}

} // namespace

CComPtr<IKvDbText> KvNewTempText() {
    CComPtr<IKvDbText> text;
    CComPtr<IKvClassFactoryList> factory = HostFactory();
    CComPtr<IUnknown> created;
    if (factory && SUCCEEDED(factory->CreateDbObject(DoDbText, nullptr, &created)) && created)
        created->QueryInterface(&text);
    return text;
}

CComPtr<IKvDbText> KvNewBuildText(double height, double areaFactor, BYTE flags, int listSelector) {
    CComPtr<IKvDbText> text = KvNewTempText();
    if (!text)
        return text;
    if (height > 0.0) {
        text->SetTextHeight(height);
        text->SetAreaHeight(areaFactor * height);
        text->SetAreaWidth(areaFactor * height);
    }
    text->SetMirrState((flags & 0x02) != 0 ? 1 : 0);
    LONG_PTR root = 0;
    if (SUCCEEDED(text->GetRoot(&root)) && root != 0)
        reinterpret_cast<CKvGlyphCompChapter*>(root)->SetUseShapeList(listSelector);
    return text;
}

double KvTextMeasure::BoxHeight() const {
    return std::fabs(dMaxY - dMinY);
}

bool KvMeasureString(const CString& text, double height, double areaFactor, IKvTxtStyle* style,
                     KvTextMeasure& measure) {
    measure = KvTextMeasure();
    CComPtr<IKvDbText> temp = KvNewTempText();
    if (!temp)
        return false;
    CComPtr<IKvClassFactoryList> factory = HostFactory();
    CComPtr<IUnknown> created;
    CComPtr<IXYZ> origin;
    if (factory && SUCCEEDED(factory->CreateMathObject(MoXYZ, nullptr, &created)) && created)
        created->QueryInterface(&origin);
    if (origin) {
        origin->PutXYZ(0.0, 0.0, 0.0);
        temp->SetInsertPt(origin);
    }
    temp->SetTextHeight(height);
    if (areaFactor > 0.0) {
        temp->SetAreaHeight(areaFactor * height);
        temp->SetAreaWidth(areaFactor * height);
    }
    temp->SetTxtStyle(style);
    temp->AddString(Bstr(text));
    CComQIPtr<IKvDbEntity> entity(temp);
    if (entity)
        entity->Generate();
    temp->GetActWidth(&measure.dWidth);
    CComPtr<IBox> box;
    if (SUCCEEDED(temp->GetBox(&box)) && box) {
        double x = 0.0;
        double z = 0.0;
        box->GetMinPosCoord(&x, &measure.dMinY, &z);
        box->GetMaxPosCoord(&x, &measure.dMaxY, &z);
    }
    return true;
}

CKvGlyph* KvMakeCharGlyph(IKvDbText* text, WCHAR unit, const GlyphAtt& att, bool trueType) {
    if (text == nullptr)
        return nullptr;
    CComBSTR character(1, &unit);
    LONG_PTR created = 0;
    const LONG_PTR address = reinterpret_cast<LONG_PTR>(&att);
    if (trueType)
        text->CreatCharGlyph(character, address, &created);
    else
        text->CreatShapCharGlyph(character, address, &created);
    return reinterpret_cast<CKvGlyph*>(created);
}

bool KvInsertCharRun(IKvDbText* text, CKvGlyphComp* owner, const CString& str, const GlyphAtt& att,
                     CKvGlyph*& last, const double* firstHeight) {
    for (int i = 0; i < str.GetLength(); ++i) {
        const WCHAR unit = str[i];
        const CString& font = KvIsEUnitCode(unit) ? att.sEFontName : att.sCFontName;
        CKvGlyph* glyph = KvMakeCharGlyph(text, unit, att, CKvGlyphTools::IsTrueFile(font));
        if (glyph == nullptr)
            return false;
        if (i == 0 && firstHeight != nullptr) {
            CComVariant height(*firstHeight);
            glyph->SetAttribute(GAID_HEIGHT, height);
        }
        owner->Insert(last, glyph);
        last = glyph;
    }
    return true;
}

bool KvHasTrueTypeUnit(const CString& str, const CString& eFontName, const CString& cFontName) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (CKvGlyphTools::IsTrueFile(KvIsEUnitCode(str[i]) ? eFontName : cFontName))
            return true;
    }
    return false;
}

double KvReadDecimal(const CString& text) {
    std::string ascii;
    int i = 0;
    while (i < text.GetLength() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    if (i < text.GetLength() && text[i] == u'+')
        ++i;
    for (; i < text.GetLength() && text[i] < 128; ++i)
        ascii += static_cast<char>(text[i]);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

bool KvIsPlusMinusPair(const CString& up, const CString& down) {
    const double u = KvReadDecimal(up);
    return u > 0.0 && u == -KvReadDecimal(down);
}

KvStyleFontSwap::KvStyleFontSwap(IKvTxtStyle* style, CString eFontName, CString cFontName) : m_pStyle(style) {
    if (m_pStyle != nullptr) {
        CComBSTR eName;
        CComBSTR cName;
        m_pStyle->get_EFontName(&eName);
        m_pStyle->get_CFontName(&cName);
        m_sEFontName = StringOf(eName);
        m_sCFontName = StringOf(cName);
        m_bSaved = true;
        m_pStyle->put_CFontName(Bstr(cFontName));
        m_pStyle->put_EFontName(Bstr(eFontName));
    }
    KvSetCurEAndCFont(eFontName, cFontName);
}

KvStyleFontSwap::~KvStyleFontSwap() {
    if (m_bSaved) {
        m_pStyle->put_EFontName(Bstr(m_sEFontName));
        m_pStyle->put_CFontName(Bstr(m_sCFontName));
    }
}

KvCompMeasureScope::KvCompMeasureScope(CKvGlyph* glyph) {
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
    if (chapter != nullptr) {
        chapter->GetTxtStyle(&m_ipStyle);
        m_dPaperScale = chapter->GetPaperScale();
    }
    glyph->GetAllAttribute(m_Att);
    m_pSwap = std::make_unique<KvStyleFontSwap>(m_ipStyle, m_Att.sEFontName, m_Att.sCFontName);
    if (const CKvFontManager* engine = KvGetFontManager())
        m_Metric = engine->GetCurEFontMetric();
}

KvCompMeasureScope::~KvCompMeasureScope() = default;

KvTextMeasure KvCompMeasureScope::Measure(const CString& text, double height, double areaFactor) const {
    KvTextMeasure measure;
    KvMeasureString(text, height, areaFactor, m_ipStyle, measure);
    return measure;
}

double KvCompMeasureScope::DescentShare() const {
    return KvSafeDiv(m_Metric.m_dDescent, m_Metric.m_dHeight);
}
