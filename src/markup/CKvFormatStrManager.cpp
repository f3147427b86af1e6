/*
 * Builds a markup string strictly by appending, so the order of the calls is the order of the
 * codes and nothing written is revised later. Opening a group pushes the three line flags on their
 * stacks and closing it pops them, so the stacks grow and shrink with the group count. The line
 * calls consult those flags and write a code only on a change. Caller text goes through
 * TransformStr with the characters reserved at the place where it lands.
 */
#include "src/markup/CKvFormatStrManager.h"

#include "host/kv/CKvColIndexMap.h"
#include "src/glyph/CKvGlyphTools.h"

#include <string_view>

namespace {

// The escape sets, each character replaced by "%" and itself in the set's order.
constexpr std::u16string_view kTextEscapes = u"{}\\";
// Inside a composite code '^' and '|' separate the parts, so they need escaping here, while plain
// text carries them bare.
constexpr std::u16string_view kFieldEscapes = u"{}\\^|";
constexpr std::u16string_view kFontEscapes = u"^{}\\|";

// '%' is in no set, so escaping the characters one after the other is escaping each one once.
CString TransformStr(const CString& i_sText, std::u16string_view i_Set) {
    CString out;
    for (const char16_t ch : i_sText.View()) {
        if (i_Set.find(ch) != std::u16string_view::npos)
            out.AppendChar(u'%');
        out.AppendChar(ch);
    }
    return out;
}

CString Formatted(const char16_t* i_sFormat, double i_dValue) {
    CString text;
    text.Format(i_sFormat, i_dValue);
    return text;
}

// An empty stack leaves the flag as it is.
void Restore(int& io_iFlag, std::vector<BYTE>& io_Saved) {
    if (io_Saved.empty())
        return;
    io_iFlag = io_Saved.back();
    io_Saved.pop_back();
}

} // namespace

// The flags are saved but not cleared: a line that is on outside stays on inside, and a Begin call
// there writes nothing.
void CKvFormatStrManager::SetNewAttBegin() {
    m_sFormatStr.Append(u"{");
    m_SavedUnderline.push_back(static_cast<BYTE>(m_iUnderline));
    m_SavedMidline.push_back(static_cast<BYTE>(m_iMidline));
    m_SavedUpline.push_back(static_cast<BYTE>(m_iUpline));
    ++m_iGroupCount;
}

bool CKvFormatStrManager::SetNewAttEnd() {
    if (m_iGroupCount <= 0)
        return false;
    m_sFormatStr.Append(u"}");
    // Without this, a line begun inside the group would still count as on after "}", and the next
    // Begin call would leave out its code.
    Restore(m_iUnderline, m_SavedUnderline);
    Restore(m_iMidline, m_SavedMidline);
    Restore(m_iUpline, m_SavedUpline);
    --m_iGroupCount;
    return true;
}

bool CKvFormatStrManager::SetNewAttColorByIndex(int i_iIndex) {
    COLORREF rgb = 0;
    // The colour found is thrown away; the lookup only tests the index.
    if (!CKvColIndexMap::GetColRGBbyIndex(i_iIndex, &rgb))
        return false;
    m_sFormatStr.AppendFormat(u"\\C%d;", i_iIndex);
    return true;
}

void CKvFormatStrManager::SetNewAttColorByRGB(unsigned int i_uRGB) {
    m_sFormatStr.AppendFormat(u"\\c%d;", static_cast<int>(i_uRGB));
}

void CKvFormatStrManager::SetNewAttHeight(double i_dHeight, bool i_bRelative) {
    m_sFormatStr.Append(u"\\H");
    m_sFormatStr.Append(Formatted(u"%g", i_dHeight));
    m_sFormatStr.Append(i_bRelative ? u"x;" : u";");
}

void CKvFormatStrManager::Toggle(int& io_iFlag, bool i_bOn, const char16_t* i_sCode) {
    if ((io_iFlag != 0) == i_bOn)
        return;
    m_sFormatStr.Append(i_sCode);
    io_iFlag = i_bOn ? 1 : 0;
}

void CKvFormatStrManager::SetNewAttUnderlineBegin() {
    Toggle(m_iUnderline, true, u"\\L");
}

void CKvFormatStrManager::SetNewAttUnderlineEnd() {
    Toggle(m_iUnderline, false, u"\\l");
}

void CKvFormatStrManager::SetNewAttMidlineBegin() {
    Toggle(m_iMidline, true, u"\\M");
}

void CKvFormatStrManager::SetNewAttMidlineEnd() {
    Toggle(m_iMidline, false, u"\\m");
}

void CKvFormatStrManager::SetNewAttUplineBegin() {
    Toggle(m_iUpline, true, u"\\O");
}

void CKvFormatStrManager::SetNewAttUplineEnd() {
    Toggle(m_iUpline, false, u"\\o");
}

void CKvFormatStrManager::SetNewAttFontName(CString i_sName, int i_iKind, bool i_bBold, bool i_bItalic) {
    const bool trueType = CKvGlyphTools::IsTrueFile(i_sName);
    m_sFormatStr.Append(trueType ? u"\\f" : u"\\F");
    // The marker goes in bare ahead of the escaped name, so a '^' belonging to the name cannot be
    // taken for it.
    if (i_iKind == 1)
        m_sFormatStr.Append(u"^");
    m_sFormatStr.Append(TransformStr(i_sName, kFontEscapes));
    // Bold and italic are ignored for a shape font, whose code has no place for them.
    if (trueType) {
        m_sFormatStr.Append(i_bBold ? u"|b1" : u"|b0");
        m_sFormatStr.Append(i_bItalic ? u"|i1" : u"|i0");
    }
    m_sFormatStr.Append(u";");
}

void CKvFormatStrManager::AddString(CString i_sText) {
    m_sFormatStr.Append(TransformStr(i_sText, kTextEscapes));
}

void CKvFormatStrManager::AppendRatio(const char16_t* i_sCode, double i_dRatio) {
    m_sFormatStr.Append(i_sCode);
    m_sFormatStr.Append(u"\\H");
    m_sFormatStr.Append(Formatted(u"%g", i_dRatio));
    m_sFormatStr.Append(u"x;");
}

void CKvFormatStrManager::AppendStacked(const CString& i_sUp, const CString& i_sDown,
                                        const char16_t* i_sEnd) {
    m_sFormatStr.Append(TransformStr(i_sUp, kFieldEscapes));
    m_sFormatStr.Append(u"^");
    m_sFormatStr.Append(TransformStr(i_sDown, kFieldEscapes));
    m_sFormatStr.Append(i_sEnd);
}

// Up "1", down "2", ratio 0.5 and type 4 give "\V\H0.5x;1^2|b;".
void CKvFormatStrManager::AddFraction(CString i_sUp, CString i_sDown, double i_dRatio, int i_iType) {
    AppendRatio(u"\\V", i_dRatio);
    AppendStacked(i_sUp, i_sDown, i_iType == 4 ? u"|b;" : u"|a;");
}

void CKvFormatStrManager::AddDeviation(CString i_sUp, CString i_sDown, double i_dRatio, int i_iType) {
    // A deviation with one side only keeps what was built before it and shows "0" on the other side, as
    // the deviations of the old markup do.
    if (i_sUp.IsEmpty() && i_sDown.IsEmpty())
        return;
    if (i_sUp.IsEmpty())
        i_sUp = u"0";
    if (i_sDown.IsEmpty())
        i_sDown = u"0";
    // Up "0.1" with an empty down side, ratio 0.7 and type 1 give "\D\H0.7x;0.1^0|b;".
    AppendRatio(u"\\D", i_dRatio);
    AppendStacked(i_sUp, i_sDown, i_iType == 0 ? u"|c;" : i_iType == 1 ? u"|b;" : u"|a;");
}

// Unlike the other composites this one has no height ratio and no type letter, and an empty side
// stays empty: "2" over nothing gives "\S2^;".
void CKvFormatStrManager::AddScript(CString i_sUp, CString i_sDown, int) {
    m_sFormatStr.Append(u"\\S");
    AppendStacked(i_sUp, i_sDown, u";");
}
