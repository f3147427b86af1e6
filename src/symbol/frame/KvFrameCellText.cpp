#include "src/symbol/frame/KvFrameCellText.h"

#include "platform/com/CComBSTR.h"
#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/frame/KvSymbolFontNames.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace pravel::symbol {

namespace {

constexpr std::array<std::u16string_view, 14> kLetters = {u"u", u"c", u"e", u"g", u"k", u"d", u"f",
                                                          u"b", u"a", u"j", u"r", u"i", u"h", u"t"};
constexpr std::array<std::u16string_view, 8> kUnits = {u"in", u"mm",   u"cm", u"m",
                                                       u"ft", u"yard", u"mi", u"micro"};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsSeparator(char16_t c) {
    return c == u'.' || c == u',' || c == u' ';
}

template <class S>
std::u16string Read(S* i_ip, HRESULT (S::*i_fn)(BSTR*)) {
    CComBSTR text;
    if (i_ip == nullptr || FAILED((i_ip->*i_fn)(&text)))
        return {};
    return KvSymbolText(text);
}

bool Flag(IKvGeoTolStyle* i_ipStyle, HRESULT (IKvGeoTolStyle::*i_fn)(VARIANT_BOOL*)) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    return SUCCEEDED((i_ipStyle->*i_fn)(&flag)) && flag == VARIANT_TRUE;
}

SHORT Code(IKvGeoTolStyle* i_ipStyle, HRESULT (IKvGeoTolStyle::*i_fn)(SHORT*), SHORT i_sDefault) {
    SHORT code = i_sDefault;
    return SUCCEEDED((i_ipStyle->*i_fn)(&code)) ? code : i_sDefault;
}

void ReplacePoints(std::u16string& io_Text, char16_t i_cDecimal) {
    for (char16_t& c : io_Text)
        if (c == u'.')
            c = i_cDecimal;
}

// The number of a tolerance value: where its lead ends, the digits with "." as the decimal point, and
// where the rest begins. A point or comma directly before the first digit counts as the decimal separator
// (".05"); a separator not followed by a digit ends the number ("12." keeps "." as rest).
struct NumberScan {
    std::size_t begin = 0, end = 0;
    std::string digits;
    bool found = false;
};

NumberScan ScanNumber(const std::u16string& i_Value, std::size_t i_D) {
    NumberScan scan;
    std::size_t i = i_D;
    while (i < i_Value.size() && i_Value[i] == u' ')
        ++i;
    scan.begin = i;
    bool decimal = false;
    if (i + 1 < i_Value.size() && (i_Value[i] == u'.' || i_Value[i] == u',') && IsDigit(i_Value[i + 1])) {
        scan.digits = "0.";
        decimal = true;
        ++i;
    }
    if (i >= i_Value.size() || !IsDigit(i_Value[i]))
        return scan;
    scan.found = true;
    while (i < i_Value.size()) {
        const char16_t c = i_Value[i];
        if (IsDigit(c)) {
            scan.digits.push_back(static_cast<char>(c));
            ++i;
        } else if (IsSeparator(c) && !decimal && i + 1 < i_Value.size() && IsDigit(i_Value[i + 1])) {
            scan.digits.push_back('.');
            decimal = true;
            ++i;
        } else {
            break;
        }
    }
    scan.end = i;
    return scan;
}

std::u16string Formatted(double i_dValue, SHORT i_sPrec) {
    char buffer[64];
    const int prec = i_sPrec < 0 ? 0 : i_sPrec > 15 ? 15 : i_sPrec;
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", prec, i_dValue);
    std::u16string out;
    for (int k = 0; k < n && k < static_cast<int>(sizeof buffer); ++k)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buffer[k])));
    return out;
}

// Replaces every command that begins with i_From (up to, not including, its ";") by i_To; a command with no
// ";" behind it ends the rewrite.
void Rewrite(std::u16string& io_Text, std::u16string_view i_From, std::u16string_view i_To) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = io_Text.find(i_From, from);
        if (at == std::u16string::npos)
            return;
        const std::size_t semi = io_Text.find(u';', at);
        if (semi == std::u16string::npos)
            return;
        io_Text.replace(at, semi - at, i_To);
        // A replacement that contains what it replaces must not be met again.
        from = at + i_To.size();
    }
}

} // namespace

bool GetSymbolLetter(LONG i_lCode, std::u16string& o_Letter) {
    o_Letter.clear();
    if (i_lCode >= 0 && i_lCode < static_cast<LONG>(kLetters.size())) {
        o_Letter = kLetters[static_cast<std::size_t>(i_lCode)];
        return true;
    }
    return i_lCode == kGeoTolNoSymbol;
}

bool GetUnitSuffix(SHORT i_sUnit, std::u16string& o_Suffix) {
    o_Suffix.clear();
    if (i_sUnit < 0 || i_sUnit >= static_cast<SHORT>(kUnits.size()))
        return false;
    o_Suffix = kUnits[static_cast<std::size_t>(i_sUnit)];
    return true;
}

std::u16string SuppressZeros(const std::u16string& i_Text, bool i_bHead, bool i_bTail) {
    std::u16string text = i_Text;
    if (i_bHead)
        text.erase(0, text.find_first_not_of(u'0') == std::u16string::npos ? text.size()
                                                                           : text.find_first_not_of(u'0'));
    if (i_bTail && text.find(u'.') != std::u16string::npos) {
        while (!text.empty() && text.back() == u'0')
            text.pop_back();
        if (!text.empty() && text.back() == u'.')
            text.pop_back();
    }
    return text;
}

std::u16string GetTolCellText(IKvGeoTol* i_ipRow, IKvGeoTolStyle* i_ipStyle, int i_iWhich) {
    if (i_ipRow == nullptr || i_ipStyle == nullptr || (i_iWhich != 1 && i_iWhich != 2))
        return {};
    const bool first = i_iWhich == 1;
    const std::u16string prefix =
        Read(i_ipRow, first ? &IKvGeoTol::get_TolePrefix1 : &IKvGeoTol::get_TolePrefix2);
    const std::u16string value = Read(i_ipRow, first ? &IKvGeoTol::get_ToleVal1 : &IKvGeoTol::get_ToleVal2);
    const std::u16string postfix =
        Read(i_ipRow, first ? &IKvGeoTol::get_TolePostfix1 : &IKvGeoTol::get_TolePostfix2);
    if (value.empty())
        return prefix + postfix;
    const std::size_t d = value.find_first_of(u"0123456789., ");
    const NumberScan scan = d == std::u16string::npos ? NumberScan{} : ScanNumber(value, d);
    if (!scan.found)
        return prefix + value + postfix;

    const double number = std::strtod(scan.digits.c_str(), nullptr);
    const char16_t decimal = static_cast<char16_t>(Code(i_ipStyle, &IKvGeoTolStyle::get_Decimal, u'.'));
    std::u16string numberText = SuppressZeros(
        Formatted(number, Code(i_ipStyle, &IKvGeoTolStyle::get_Prec, 3)),
        Flag(i_ipStyle, &IKvGeoTolStyle::get_IsHeadZS), Flag(i_ipStyle, &IKvGeoTolStyle::get_IsTailZS));
    ReplacePoints(numberText, decimal);
    std::u16string text = prefix + value.substr(0, scan.begin) + numberText;
    std::u16string suffix;
    if (Flag(i_ipStyle, &IKvGeoTolStyle::get_IsShowUnit) && !text.empty() &&
        GetUnitSuffix(Code(i_ipStyle, &IKvGeoTolStyle::get_Unit, 1), suffix))
        text += suffix;
    if (Flag(i_ipStyle, &IKvGeoTolStyle::get_IsDispAltUnit) && number > 0.00001) {
        CComBSTR alt;
        i_ipStyle->GetAltVal(number, &alt);
        std::u16string altText =
            SuppressZeros(KvSymbolText(alt), Flag(i_ipStyle, &IKvGeoTolStyle::get_IsAltHeadZS),
                          Flag(i_ipStyle, &IKvGeoTolStyle::get_IsAltTailZS));
        ReplacePoints(altText, decimal);
        text += u" [" + altText;
        if (Flag(i_ipStyle, &IKvGeoTolStyle::get_IsShowAltUnit) &&
            GetUnitSuffix(Code(i_ipStyle, &IKvGeoTolStyle::get_AltUnit, 0), suffix))
            text += suffix;
        text += u"]";
    }
    text += value.substr(scan.end);
    CComPtr<IKvTxtStyle> txtStyle;
    i_ipStyle->get_TxtStyle(&txtStyle);
    return text + SwitchGdtFontForm(txtStyle, postfix);
}

std::u16string SwitchGdtFontForm(bool i_bTrueType, const std::u16string& i_Markup) {
    std::u16string text = i_Markup;
    // The second font's commands first, as the rewrites have always run.
    if (i_bTrueType) {
        Rewrite(text, kSecondSymbolFontCmdShape, kSecondSymbolFontCmdTrueType);
        Rewrite(text, kSymbolFontCmdShape, kSymbolFontCmdTrueType);
    } else {
        Rewrite(text, kSecondSymbolFontCmdTrueTypeHead, kSecondSymbolFontCmdShape);
        Rewrite(text, kSymbolFontCmdTrueTypeHead, kSymbolFontCmdShape);
    }
    return text;
}

std::u16string SwitchGdtFontForm(IKvTxtStyle* i_ipTxtStyle, const std::u16string& i_Markup) {
    if (i_ipTxtStyle == nullptr || i_Markup.empty())
        return i_Markup;
    return SwitchGdtFontForm(IsTrueTypeTextStyle(i_ipTxtStyle), i_Markup);
}

std::u16string EFontNameOf(IKvTxtStyle* i_ipTxtStyle) {
    return Read(i_ipTxtStyle, &IKvTxtStyle::get_EFontName);
}

bool IsTrueTypeTextStyle(IKvTxtStyle* i_ipTxtStyle) {
    const std::u16string name = EFontNameOf(i_ipTxtStyle);
    return CKvGlyphTools::IsTrueFile(CString(name.c_str()));
}

} // namespace pravel::symbol
