// EnumFontFamiliesExW of the GDI layer: the installed faces and their vertical faces, one callback per face
// (or style) and character set.
#include "platform/win/GdiState.h"

#include "platform/win/CodePage.h"

#include <algorithm>

using namespace pravel::win::gdi;

namespace {

struct EnumItem {
    ENUMLOGFONTEXW m_LogFont{};
    NEWTEXTMETRICEXW m_Metrics{};
};

// The callback's view of one style in one character set, at a height of its em size.
EnumItem Describe(const FaceRecord& i_Record, bool i_bVertical, const CharsetRow& i_Charset) {
    const FaceTables& t = i_Record.m_Tables;
    RealFont font;
    font.m_pRecord = &i_Record;
    font.m_bVertical = i_bVertical;
    font.m_byCharSet = i_Charset.m_byCharSet;
    font.m_dScale =
        static_cast<double>(t.m_iUnitsPerEm) / static_cast<double>(t.m_iWinAscent + t.m_iWinDescent);
    EnumItem item;
    FillNewTextMetrics(font, item.m_Metrics);
    const TEXTMETRICW& tm = item.m_Metrics.ntmTm;
    LOGFONTW& lf = item.m_LogFont.elfLogFont;
    lf.lfHeight = t.m_iUnitsPerEm;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfCharSet = i_Charset.m_byCharSet;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = i_Record.m_byPitchAndFamily;
    CopyName(font.FaceName(), lf.lfFaceName, LF_FACESIZE);
    CopyName(i_bVertical ? u"@" + i_Record.m_Full : i_Record.m_Full, item.m_LogFont.elfFullName,
             LF_FULLFACESIZE);
    CopyName(i_Record.m_Style, item.m_LogFont.elfStyle, LF_FACESIZE);
    CopyName(i_Charset.m_Script, item.m_LogFont.elfScript, LF_FACESIZE);
    return item;
}

// The face's character sets in table order, except that the ANSI code page's own East Asian set comes first
// among the East Asian ones: a Chinese system lists a Chinese face under GB2312 before its Japanese set.
std::vector<BYTE> EnumerationOrder(const FaceRecord& i_Record) {
    std::vector<BYTE> sets = i_Record.m_CharSets;
    CHARSETINFO info{};
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(GetACP())), &info,
                              TCI_SRCCODEPAGE))
        return sets;
    const BYTE own = static_cast<BYTE>(info.ciCharset);
    auto ownAt = std::find(sets.begin(), sets.end(), own);
    auto firstCjk = std::find_if(sets.begin(), sets.end(), IsCjkCharset);
    if (IsCjkCharset(own) && ownAt != sets.end() && firstCjk < ownAt)
        std::rotate(firstCjk, ownAt, ownAt + 1);
    return sets;
}

void AddStyle(std::vector<EnumItem>& io_Items, const FaceRecord& i_Record, bool i_bVertical,
              BYTE i_byCharSet) {
    for (BYTE set : EnumerationOrder(i_Record))
        if (i_byCharSet == DEFAULT_CHARSET || i_byCharSet == set)
            io_Items.push_back(Describe(i_Record, i_bVertical, *FindCharsetRow(set)));
}

std::vector<EnumItem> Collect(GdiState& i_State, const LOGFONTW& i_Request) {
    std::u16string name = FaceNameOf(i_Request);
    const bool vertical = !name.empty() && name.front() == u'@';
    const std::u16string lower = LowerCase(vertical ? name.substr(1) : name);
    const std::vector<FaceRecord>& faces = i_State.Faces();
    std::vector<EnumItem> items;
    for (std::size_t i = 0; i < faces.size();) {
        // The styles of one face are neighbours in the list.
        std::size_t end = i;
        while (end < faces.size() && faces[end].m_Lower == faces[i].m_Lower)
            ++end;
        const FaceRecord& face = faces[i];
        if (name.empty()) {
            const FaceRecord& regular = *i_State.BestStyle(face.m_Lower, FW_NORMAL, false);
            AddStyle(items, regular, false, i_Request.lfCharSet);
            if (regular.m_bHasVertical)
                AddStyle(items, regular, true, i_Request.lfCharSet);
        } else if (face.m_Lower == lower && (!vertical || face.m_bHasVertical)) {
            for (std::size_t k = i; k < end; ++k)
                AddStyle(items, faces[k], vertical, i_Request.lfCharSet);
        }
        i = end;
    }
    return items;
}

} // namespace

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD) {
    if (lpLogfont == nullptr || lpProc == nullptr)
        return Fail(0, ERROR_INVALID_PARAMETER);
    std::vector<EnumItem> items;
    {
        GdiState& state = State();
        std::lock_guard lock(state.m_Lock);
        if (state.m_Dcs.count(reinterpret_cast<std::uintptr_t>(hdc)) == 0)
            return Fail(0, ERROR_INVALID_HANDLE);
        items = Collect(state, *lpLogfont);
    }
    // The callback runs without the lock: it may create and measure fonts.
    int result = 1;
    for (const EnumItem& item : items) {
        result = lpProc(&item.m_LogFont.elfLogFont, &item.m_Metrics.ntmTm, TRUETYPE_FONTTYPE, lParam);
        if (result == 0)
            break;
    }
    return result;
}
