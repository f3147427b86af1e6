// CKvFormatStrManager, the builder of library markup without a glyph tree: attribute groups and codes, plain
// text with the markup's reserved characters escaped, and the composite codes of fractions, deviations and
// super/subscripts. The tolerance value objects make the texts of their deviations and fractions with it.
//
// '%' is never escaped, so that the special-character codes ("%c", "%d", ...) in a caller's text reach the
// markup as codes. The three line flags model the markup's toggles: a Begin call writes the "on" code only
// when the line is off, an End call the "off" code only when it is on, and a group's end restores the flags
// that were in force where the group began, as "}" restores the attribute saved by "{" on reading.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"

#include <vector>

class CKvFormatStrManager {
public:
    CKvFormatStrManager() = default;
    CKvFormatStrManager(const CKvFormatStrManager&) = default;
    CKvFormatStrManager& operator=(const CKvFormatStrManager&) = default;
    virtual ~CKvFormatStrManager() = default;

    void GetFormatStr(CString& o_sFormatStr) const { o_sFormatStr = m_sFormatStr; }
    // The number of open groups.
    int GetCount() const { return m_iGroupCount; }

    // "{", the line flags saved.
    void SetNewAttBegin();
    // "}" and the saved line flags back; false, nothing appended, without an open group.
    bool SetNewAttEnd();
    // "\C" index ";" when the host's colour map knows the index; false, nothing appended, otherwise.
    bool SetNewAttColorByIndex(int i_iIndex);
    void SetNewAttColorByRGB(unsigned int i_uRGB);
    // "\H" value ("x" when relative) ";".
    void SetNewAttHeight(double i_dHeight, bool i_bRelative);
    void SetNewAttUnderlineBegin();
    void SetNewAttUnderlineEnd();
    void SetNewAttMidlineBegin();
    void SetNewAttMidlineEnd();
    void SetNewAttUplineBegin();
    void SetNewAttUplineEnd();
    // A TrueType font with its weight and slant flags, or a shape font; kind 1 is the Chinese font.
    void SetNewAttFontName(CString i_sName, int i_iKind, bool i_bBold, bool i_bItalic);
    // The text with '{', '}' and '\' escaped.
    void AddString(CString i_sText);
    // Type 4 is the slanted fraction, every other type the stacked one.
    void AddFraction(CString i_sUp, CString i_sDown, double i_dRatio, int i_iType);
    // Type 0 "|c;", 1 "|b;", any other "|a;". One empty side stands as "0"; two empty sides append nothing.
    void AddDeviation(CString i_sUp, CString i_sDown, double i_dRatio, int i_iType);
    // The integer is not used.
    void AddScript(CString i_sUp, CString i_sDown, int i_iType);
    // Roughness symbols have no code the builder writes.
    void AddRough(CString, CString, CString, double, int) {}

private:
    void Toggle(int& io_iFlag, bool i_bOn, const char16_t* i_sCode);
    void AppendRatio(const char16_t* i_sCode, double i_dRatio);
    void AppendStacked(const CString& i_sUp, const CString& i_sDown, const char16_t* i_sEnd);

    CString m_sFormatStr;
    int m_iGroupCount = 0;
    int m_iUnderline = 0;
    std::vector<BYTE> m_SavedUnderline;
    int m_iMidline = 0;
    std::vector<BYTE> m_SavedMidline;
    int m_iUpline = 0;
    std::vector<BYTE> m_SavedUpline;
};
