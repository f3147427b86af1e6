#include "src/glyph/KvFontAccess.h"

#include "host/idl/IKvGiDevice.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontFacts.h"

#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"

#include <cstdint>

CComPtr<IKvFontLib> KvGetFontLib() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvFontLib> fontLib;
    if (CKvGlobalData::GetFontlib(&unknown) && unknown != nullptr)
        unknown->QueryInterface(&fontLib);
    return fontLib;
}

namespace {

void PutName(CString* o_pName, std::u16string_view name) {
    *o_pName = CString(name);
}

void PutName(KvFontNameField* o_pName, std::u16string_view name) {
    o_pName->Set(name);
}

// False, the names left alone, when the library does not answer.
template <class Name>
bool DefaultFontNames(Name* o_pEName, Name* o_pCName) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return false;
    CComBSTR eName;
    CComBSTR cName;
    if (FAILED(fontLib->GetDefaultFontName(o_pEName != nullptr ? &eName : nullptr,
                                           o_pCName != nullptr ? &cName : nullptr)))
        return false;
    if (o_pEName != nullptr)
        PutName(o_pEName, pravel::com::BstrView(eName));
    if (o_pCName != nullptr)
        PutName(o_pCName, pravel::com::BstrView(cName));
    return true;
}

} // namespace

void KvGetDefaultFontNames(CString* o_pEName, CString* o_pCName) {
    DefaultFontNames(o_pEName, o_pCName);
}

void KvGetDefaultFontNames(KvFontNameField* o_pEName, KvFontNameField* o_pCName) {
    // Every new text asks; with the font engine behind the library the answer is kept per thread while the
    // engine's font set (which its default names are part of) stays the same.
    struct Memo {
        std::uint64_t serial = 0;
        KvFontNameField e;
        KvFontNameField c;
    };
    thread_local Memo memo;
    const CKvFontManager* engine = KvGetFontManager();
    const std::uint64_t serial = engine != nullptr ? engine->GetFontSetSerial() : 0;
    if (serial == 0) {
        DefaultFontNames(o_pEName, o_pCName);
        return;
    }
    if (memo.serial != serial) {
        // Both names are kept, whichever the caller wants; a library that does not answer leaves the names
        // as they were, and nothing is kept.
        Memo asked{serial, {}, {}};
        if (!DefaultFontNames(&asked.e, &asked.c)) {
            memo.serial = 0;
            return;
        }
        memo = asked;
    }
    if (o_pEName != nullptr)
        *o_pEName = memo.e.Handle();
    if (o_pCName != nullptr)
        *o_pCName = memo.c.Handle();
}

bool KvGetHightRatio(const CString& fontName, int kind, double& ratio) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return false;
    CComBSTR name(fontName.GetLength(), fontName.GetString());
    double value = 1.0;
    if (FAILED(fontLib->GetHightRatio(name, static_cast<BYTE>(kind), &value)))
        return false;
    ratio = value;
    return true;
}

void KvGetHeightRatios(const KvFontNameField& eName, const KvFontNameField& cName, double& eRatio,
                       double& cRatio) {
    struct Memo {
        std::uint64_t serial = 0;
        KvFontNameField e;
        KvFontNameField c;
        double eRatio = 1.0;
        double cRatio = 1.0;
    };
    thread_local Memo memo;
    const CKvFontManager* engine = KvGetFontManager();
    const std::uint64_t serial = engine != nullptr ? engine->GetFontSetSerial() : 0;
    if (serial != 0 && memo.serial == serial && memo.e == eName && memo.c == cName) {
        eRatio = memo.eRatio;
        cRatio = memo.cRatio;
        return;
    }
    const bool eFound = KvGetHightRatio(eName, FONTKIND_E, eRatio);
    const bool cFound = KvGetHightRatio(cName, FONTKIND_C, cRatio);
    // Only both answers given by the library are kept: a failed query leaves its ratio as it was.
    if (serial != 0 && eFound && cFound)
        memo = Memo{serial, eName, cName, eRatio, cRatio};
    else
        memo.serial = 0;
}

bool KvIsNorvShxFont(const CString& fontName) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return false;
    CComBSTR name(fontName.GetLength(), fontName.GetString());
    return fontLib->IsNorvShxFont(name) == S_OK;
}

bool KvDrawsAsTrueType(const CString& fontName) {
    if (CKvFontManager* engine = KvGetFontManager(); engine != nullptr)
        for (int kind : {FONTKIND_E, FONTKIND_C}) {
            FontItemInfo* info = nullptr;
            if (engine->FindFont(fontName, kind, &info) == KVFONT_OK && info != nullptr)
                return info->IsTrueType();
        }
    return KvIsTrueFile(fontName);
}

bool KvSetCurEAndCFont(CString& eName, CString& cName) {
    // 0 without a font engine, the names unchanged.
    const int result = SetCurEAndCFont(eName, cName);
    return result == -1 || result == -3;
}

bool KvSetCurEAndCFont(KvFontNameField& eName, KvFontNameField& cName) {
    // Fonts already current by these names stay so: no string is made for the engine.
    if (KvAreCurEAndCFont(eName, cName))
        return true;
    CString e = eName;
    CString c = cName;
    const bool set = KvSetCurEAndCFont(e, c);
    if (e != eName.Str())
        eName = e;
    if (c != cName.Str())
        cName = c;
    return set;
}

bool KvMakeFontsCurrent(CString& eName, CString& cName) {
    if (!KvSetCurEAndCFont(eName, cName))
        return false;
    // The current fonts' own names are compared: no copy of them is made.
    const CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return false;
    const FontItemInfo* e = engine->GetCurEFont();
    const FontItemInfo* c = engine->GetCurCFont();
    return e != nullptr && c != nullptr && e->m_sName.CompareNoCase(eName) == 0 &&
           c->m_sName.CompareNoCase(cName) == 0;
}

bool KvAreCurEAndCFont(const CString& eName, const CString& cName) {
    return KvAreCurEAndCFont(eName.View(), cName.View());
}

bool KvAreCurEAndCFont(std::u16string_view eName, std::u16string_view cName) {
    const CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return false;
    const FontItemInfo* e = engine->GetCurEFont();
    const FontItemInfo* c = engine->GetCurCFont();
    return e != nullptr && c != nullptr && pravel::com::SameUnits(e->m_sName.View(), eName) &&
           pravel::com::SameUnits(c->m_sName.View(), cName);
}

bool KvGetCurFont(int kind, CString* o_pName, BYTE* o_pbyCharSet) {
    CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return false;
    const FontItemInfo* font = kind == FONTKIND_E ? engine->GetCurEFont() : engine->GetCurCFont();
    if (font == nullptr)
        return false;
    if (o_pName != nullptr)
        *o_pName = font->m_sName;
    if (o_pbyCharSet != nullptr)
        *o_pbyCharSet = font->m_byCharSet;
    return true;
}

bool KvCanGetGlyphOutline(WCHAR code, const CString& fontName, BYTE charSet) {
    CKvFontManager* engine = KvGetFontManager();
    IKvGiDevice* device = engine != nullptr ? engine->GetDevice() : nullptr;
    if (device == nullptr)
        return false;
    VARIANT_BOOL can = VARIANT_FALSE;
    return SUCCEEDED(
               device->CanGetGlyphOutline(static_cast<LONG>(code), fontName.GetString(), charSet, &can)) &&
           can == VARIANT_TRUE;
}
