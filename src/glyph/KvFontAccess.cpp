#include "src/glyph/KvFontAccess.h"

#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"

CComPtr<IKvFontLib> KvGetFontLib() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvFontLib> fontLib;
    if (CKvGlobalData::GetFontlib(&unknown) && unknown != nullptr)
        unknown->QueryInterface(&fontLib);
    return fontLib;
}

void KvGetDefaultFontNames(CString* o_pEName, CString* o_pCName) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return;
    CComBSTR eName;
    CComBSTR cName;
    if (FAILED(fontLib->GetDefaultFontName(o_pEName != nullptr ? &eName : nullptr,
                                           o_pCName != nullptr ? &cName : nullptr)))
        return;
    if (o_pEName != nullptr)
        *o_pEName = CString(eName.m_str, static_cast<int>(eName.Length()));
    if (o_pCName != nullptr)
        *o_pCName = CString(cName.m_str, static_cast<int>(cName.Length()));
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

bool KvIsNorvShxFont(const CString& fontName) {
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return false;
    CComBSTR name(fontName.GetLength(), fontName.GetString());
    return fontLib->IsNorvShxFont(name) == S_OK;
}

// The font engine (CKvFontManager, reached through IKvFontLib::GetFontLib) is built with the font engine;
// these three answer as without it until it exists.
bool KvSetCurEAndCFont(CString&, CString&) {
    return false;
}

bool KvGetCurFont(int, CString*, BYTE*) {
    return false;
}

bool KvCanGetGlyphOutline(WCHAR, const CString&, BYTE) {
    return false;
}
