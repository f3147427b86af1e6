// The names of fonts: unique and system names of TrueType fonts, the localised names of common Chinese fonts
// and the built-in shape fonts (the CKvFontManager operations on names).
#include "src/font/engine/CKvFontManager.h"

#include "src/font/engine/CUniqueFontNameGetter.h"
#include "src/font/engine/KvFontResource.h"

namespace {

// English names of Chinese fonts and the string of Mirrol each maps to; an entry with a string number in
// nameId also matches the text of that string (a name already localised maps to itself).
struct UseCFontName {
    const char16_t* name;
    // With 0 here the entry matches by its name alone and no string is loaded for the comparison.
    UINT nameId;
    UINT result;
};
// GetUseCFontName searches from the top and stops at the first match, so "SimHei" gives string
// 42541 and "@SimHei" gives 42542.
constexpr UseCFontName kUseCFontNames[] = {
    {u"@FZShuTi", 0, 42538},
    {u"@FZYaoTi", 0, 42540},
    {u"@FangSong_GB2312", 42534, 42534},
    {u"@SimHei", 0, 42542},
    {u"@STCaiyun", 0, 42544},
    {u"@STXihei", 0, 42546},
    {u"@STXinwei", 0, 42548},
    {u"@STXingkai", 0, 42550},
    {u"@STZhongsong", 0, 42552},
    {u"@KaiTi_GB2312", 42536, 42536},
    {u"@LiSu", 0, 42556},
    {u"@SimSun", 0, 42558},
    {u"@NSimSun", 0, 42560},
    {u"@YouYuan", 0, 42561},
    {u"FZShuTi", 0, 42538},
    {u"FZYaoTi", 0, 42540},
    {u"FangSong_GB2312", 42533, 42533},
    {u"SimHei", 0, 42541},
    {u"STCaiyun", 0, 42543},
    {u"STXihei", 0, 42545},
    {u"STXinwei", 0, 42547},
    {u"STXingkai", 0, 42549},
    {u"STZhongsong", 0, 42551},
    {u"KaiTi_GB2312", 42535, 42535},
    {u"LiSu", 0, 42555},
    {u"SimSun", 0, 42557},
    {u"NSimSun", 0, 42559},
    {u"YouYuan", 0, 42561},
    {u"DFLiHeiBold(P)", 0, 42567},
    {u"MingLiu", 0, 42569},
    {u"DFLiHeiBold", 0, 42571},
    {u"DFKai-SB", 0, 42573},
    {u"PMingLiu", 0, 42575},
    {u"@DFLiHeiBold(P)", 0, 42568},
    {u"@MingLiu", 0, 42570},
    {u"@DFLiHeiBold", 0, 42572},
    {u"@DFKai-SB", 0, 42574},
    {u"@PMingLiu", 0, 42576},
};

// The order differs from that of kNorvFiles. IsNorvShxFont searches the two arrays separately, so
// nothing may pair them by index.
constexpr UINT kNorvDisplayNames[] = {IDS_FONT_ISO9,    IDS_FONT_NORV1,  IDS_FONT_NORV2,   IDS_FONT_NORV3,
                                      IDS_FONT_NORV4,   IDS_FONT_NORV_2, IDS_FONT_SIMPLEX, IDS_FONT_NORVDX,
                                      IDS_FONT_NORVDX1, IDS_FONT_NORV_1};
constexpr const char16_t* kNorvFiles[] = {u"iso9.fnt",    u"norvdx.fnt", u"norv1.fnt",  u"norv2.fnt",
                                          u"norv3.fnt",   u"norv4.fnt",  u"norv_2.fnt", u"simplex.fnt",
                                          u"norvdx1.fnt", u"norv_1.fnt"};

// Works on a copy, so the caller's string keeps its case. Names are lowered before they are looked
// up in m_UniqueNameMap, so a key that is not in lower case would not be found.
CString Lower(CString s) {
    s.MakeLower();
    return s;
}

} // namespace

// An empty string means that the getter found no unique name.
CString CKvFontManager::GetOnlyFontByFont(const CString& face, BYTE charSet) const {
    CUniqueFontNameGetter getter;
    CString unique;
    return getter.GetUniqueFontName(face, unique, charSet) ? unique : CString();
}

// A failure of GetFontName is reported as out of range and leaves o_sName untouched. A listed font
// without an entry in the map still succeeds, with an empty name, so callers have to test the
// string as well.
int CKvFontManager::GetSysFontName(int kind, int index, CString& o_sName) const {
    CString name;
    if (GetFontName(kind, index, name) != KVFONT_OK)
        return KVFONT_OUTOFRANGE;
    const auto it = m_UniqueNameMap.find(Lower(name));
    o_sName = it != m_UniqueNameMap.end() ? it->second : CString();
    return KVFONT_OK;
}

// The map is keyed by unique name, so the reverse lookup walks through it. If several unique names
// share a system name, the first in key order is returned, spelled as the key is.
CString CKvFontManager::GetOnlyFontBySysFont(const CString& sysName) const {
    for (const auto& [unique, system] : m_UniqueNameMap)
        if (system.CompareNoCase(sysName) == 0)
            return unique;
    return CString();
}

CString CKvFontManager::GetSysFontByOnlyFont(const CString& uniqueName) const {
    const auto it = m_UniqueNameMap.find(Lower(uniqueName));
    return it != m_UniqueNameMap.end() ? it->second : CString();
}

int CKvFontManager::GetUseCFontName(const CString& name, CString& o_sName) {
    // Has to stay alive while KvLoadResString is called in the loop below.
    const CKvMirrolResourceScope mirrol;
    CString result = name;
    for (const UseCFontName& entry : kUseCFontNames) {
        // The string is loaded only for entries with a number, and an empty name cannot match a
        // string that loaded as empty.
        const bool byText =
            entry.nameId != 0 && name == CString(KvLoadResString(entry.nameId)) && !name.IsEmpty();
        if (byText || name == CString(entry.name)) {
            result = CString(KvLoadResString(entry.result));
            break;
        }
    }
    // One leading '@' is dropped whether the text came from the table or is the caller's own name,
    // so an unlisted "@Abc" becomes "Abc".
    if (!result.IsEmpty() && result[0] == u'@')
        result = result.Mid(1);
    o_sName = result;
    // 1 does not mean that the table matched: an unlisted name also gives 1. 0 means that nothing
    // is left, as for an empty name, a lone "@" or a string that loaded as empty.
    return result.IsEmpty() ? 0 : 1;
}

// A display name may stand anywhere inside the name, while a file name has to match as a whole,
// ignoring case: "ISO9.FNT" passes, but the same file with a folder in front does not match the
// file list.
bool CKvFontManager::IsNorvShxFont(const CString& name) {
    {
        const CKvMirrolResourceScope mirrol;
        for (UINT id : kNorvDisplayNames) {
            // An empty display name (Mirrol unreachable) would be found in every name.
            const CString display(KvLoadResString(id));
            if (!display.IsEmpty() && name.Find(display.GetString()) >= 0)
                return true;
        }
    }
    for (const char16_t* file : kNorvFiles)
        if (name.CompareNoCase(file) == 0)
            return true;
    return false;
}
