// Device contexts and logical fonts of the GDI layer: creation, selection, deletion, and what a DC says of
// its selected font (face, character set).
#include "platform/win/GdiState.h"

#include <algorithm>

using namespace pravel::win::gdi;

namespace {

std::uintptr_t HandleValue(const void* i_h) {
    return reinterpret_cast<std::uintptr_t>(i_h);
}

template <class H>
H MakeHandle(std::uintptr_t i_uValue) {
    return reinterpret_cast<H>(i_uValue);
}

HDC NewDc(GdiState& i_State) {
    const std::uintptr_t font = i_State.StockFont();
    DcObject dc;
    dc.m_pFont = i_State.m_Fonts.at(font);
    dc.m_hFont = font;
    const std::uintptr_t h = i_State.NewHandle();
    i_State.m_Dcs.emplace(h, std::move(dc));
    return MakeHandle<HDC>(h);
}

bool EqualsNoCase(LPCWSTR i_szText, std::u16string_view i_Expected) {
    return i_szText != nullptr && LowerCase(i_szText) == LowerCase(i_Expected);
}

} // namespace

HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR, LPCWSTR, const DEVMODEW*) {
    if (!EqualsNoCase(pwszDriver, u"DISPLAY"))
        return Fail<HDC>(nullptr, ERROR_INVALID_PARAMETER);
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    return NewDc(state);
}

HDC CreateCompatibleDC(HDC hdc) {
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    if (hdc != nullptr && state.m_Dcs.count(HandleValue(hdc)) == 0)
        return Fail<HDC>(nullptr, ERROR_INVALID_HANDLE);
    return NewDc(state);
}

BOOL DeleteDC(HDC hdc) {
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    return state.m_Dcs.erase(HandleValue(hdc)) != 0 ? TRUE : Fail(FALSE, ERROR_INVALID_HANDLE);
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
    if (lplf == nullptr)
        return Fail<HFONT>(nullptr, ERROR_INVALID_PARAMETER);
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    auto font = std::make_shared<FontObject>();
    font->m_LogFont = *lplf;
    font->m_pReal = state.Realize(*lplf);
    const std::uintptr_t h = state.NewHandle();
    state.m_Fonts.emplace(h, std::move(font));
    return MakeHandle<HFONT>(h);
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
    LOGFONTW lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName != nullptr)
        CopyName(pszFaceName, lf.lfFaceName, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

HGDIOBJ GetStockObject(int i) {
    if (i != SYSTEM_FONT && i != DEFAULT_GUI_FONT)
        return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_PARAMETER);
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    return MakeHandle<HGDIOBJ>(state.StockFont());
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    auto dc = state.m_Dcs.find(HandleValue(hdc));
    auto font = state.m_Fonts.find(HandleValue(h));
    if (dc == state.m_Dcs.end() || font == state.m_Fonts.end())
        return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_HANDLE);
    const std::uintptr_t previous = dc->second.m_hFont;
    dc->second.m_pFont = font->second;
    dc->second.m_hFont = font->first;
    return MakeHandle<HGDIOBJ>(previous);
}

BOOL DeleteObject(HGDIOBJ ho) {
    GdiState& state = State();
    std::lock_guard lock(state.m_Lock);
    auto font = state.m_Fonts.find(HandleValue(ho));
    if (font == state.m_Fonts.end())
        return Fail(FALSE, ERROR_INVALID_HANDLE);
    // A DC that has the font selected keeps its own reference.
    if (!font->second->m_bStock)
        state.m_Fonts.erase(font);
    return TRUE;
}

int GetTextFaceW(HDC hdc, int c, LPWSTR lpName) {
    return WithSelectedFont(hdc, 0, [&](const RealFont& font) {
        const std::u16string face = font.FaceName();
        if (lpName == nullptr)
            return static_cast<int>(face.size() + 1);
        if (c <= 0)
            return Fail(0, ERROR_INVALID_PARAMETER);
        CopyName(face, lpName, static_cast<std::size_t>(c));
        return static_cast<int>(std::min(face.size() + 1, static_cast<std::size_t>(c)));
    });
}

int GetTextCharset(HDC hdc) {
    return WithSelectedFont(hdc, static_cast<int>(DEFAULT_CHARSET),
                            [](const RealFont& font) { return static_cast<int>(font.m_byCharSet); });
}
