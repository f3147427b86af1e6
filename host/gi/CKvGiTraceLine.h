// CKvGiTraceLine: one line of a device trace: the method name, its arguments and, after " =>", what the
// device made of the call (results, world coordinates) or the failure code. It formats only when the device
// keeps a trace, so that devices without one pay nothing.
//
// Forms: numbers %.6g in the "C" locale, -0 and magnitudes below kZeroBelow as 0; integers in decimal;
// colours 0x and six hex digits (COLORREF order); text quoted, UTF-8, with \" \\ and \xHH for control
// characters; a null text or object "null", another object "object"; logical points "(x y z)"; world points
// "(x y)".
#pragma once

#include "host/math/XYZ.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CKvGiTraceLine {
public:
    static constexpr double kZeroBelow = 1e-9;
    // A number in the trace's form.
    static std::string Number(double i_dValue);

    // An inactive line (a device without a trace) holds no text, only a null pointer to it: it is made,
    // copied and destroyed as that pointer, and every call on it is a test, so that a device without a
    // trace pays next to nothing per call.
    CKvGiTraceLine(bool i_bActive, std::string_view i_Prefix, std::string_view i_Method) {
        if (i_bActive)
            Begin(i_Prefix, i_Method);
    }
    CKvGiTraceLine(const CKvGiTraceLine& i_Other)
        : m_pText(i_Other.m_pText != nullptr ? std::make_unique<Sections>(*i_Other.m_pText) : nullptr) {}
    CKvGiTraceLine(CKvGiTraceLine&&) noexcept = default;
    CKvGiTraceLine& operator=(const CKvGiTraceLine& i_Other) {
        if (this != &i_Other)
            m_pText = i_Other.m_pText != nullptr ? std::make_unique<Sections>(*i_Other.m_pText) : nullptr;
        return *this;
    }
    CKvGiTraceLine& operator=(CKvGiTraceLine&&) noexcept = default;
    ~CKvGiTraceLine() = default;

    bool IsActive() const { return m_pText != nullptr; }

    CKvGiTraceLine& Num(double i_dValue) { return IsActive() ? Word(Number(i_dValue)) : *this; }
    CKvGiTraceLine& Int(LONG i_lValue) { return IsActive() ? AddInt(i_lValue) : *this; }
    CKvGiTraceLine& Color(DWORD i_dwColor) { return IsActive() ? AddColor(i_dwColor) : *this; }
    CKvGiTraceLine& Text(const OLECHAR* i_szText, std::size_t i_nLen) {
        return IsActive() ? AddText(i_szText, i_nLen) : *this;
    }
    CKvGiTraceLine& Text(const OLECHAR* i_szText) {
        return IsActive() ? AddText(i_szText, i_szText ? std::char_traits<OLECHAR>::length(i_szText) : 0)
                          : *this;
    }
    CKvGiTraceLine& Object(const IUnknown* i_ipObj) {
        return IsActive() ? Word(i_ipObj ? "object" : "null") : *this;
    }
    // i_nCount points of three doubles; "null" for a null array.
    CKvGiTraceLine& Points(const double* i_pdPts, std::size_t i_nCount) {
        return IsActive() ? AddPoints(i_pdPts, i_nCount) : *this;
    }
    CKvGiTraceLine& World(const XYZ& i_Pt) { return IsActive() ? Num(i_Pt.x).Num(i_Pt.y) : *this; }
    CKvGiTraceLine& World(const std::vector<XYZ>& i_Pts) { return IsActive() ? AddWorld(i_Pts) : *this; }
    // A list "[a b c]" of the values.
    CKvGiTraceLine& List(const std::vector<double>& i_Values) {
        return IsActive() ? AddList(i_Values) : *this;
    }
    CKvGiTraceLine& Word(std::string_view i_Word) { return IsActive() ? AddWord(i_Word) : *this; }

    // What follows goes after " =>".
    CKvGiTraceLine& Out() {
        if (IsActive())
            m_pText->bOut = true;
        return *this;
    }

    // The finished line: with S_OK the arguments and the results; otherwise the arguments and the code.
    std::string Finish(HRESULT i_hr) const;

private:
    // The text of an active line: the method and its arguments, then what the device made of the call.
    struct Sections {
        bool bOut = false;
        std::string head;
        std::string results;
    };

    std::string& Section() { return m_pText->bOut ? m_pText->results : m_pText->head; }
    // The formatting of an active line.
    void Begin(std::string_view i_Prefix, std::string_view i_Method);
    CKvGiTraceLine& AddWord(std::string_view i_Word);
    CKvGiTraceLine& AddInt(LONG i_lValue);
    CKvGiTraceLine& AddColor(DWORD i_dwColor);
    CKvGiTraceLine& AddText(const OLECHAR* i_szText, std::size_t i_nLen);
    CKvGiTraceLine& AddPoints(const double* i_pdPts, std::size_t i_nCount);
    CKvGiTraceLine& AddWorld(const std::vector<XYZ>& i_Pts);
    CKvGiTraceLine& AddList(const std::vector<double>& i_Values);

    std::unique_ptr<Sections> m_pText;
};
