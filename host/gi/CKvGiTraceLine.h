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

#include <string>
#include <string_view>
#include <vector>

class CKvGiTraceLine {
public:
    static constexpr double kZeroBelow = 1e-9;
    // A number in the trace's form.
    static std::string Number(double i_dValue);

    // An inactive line (a device without a trace) is checked inline and formats nothing, so that every
    // device call pays only for the test.
    CKvGiTraceLine(bool i_bActive, std::string_view i_Prefix, std::string_view i_Method)
        : m_bActive(i_bActive) {
        if (m_bActive)
            Begin(i_Prefix, i_Method);
    }

    bool IsActive() const { return m_bActive; }

    CKvGiTraceLine& Num(double i_dValue) { return m_bActive ? Word(Number(i_dValue)) : *this; }
    CKvGiTraceLine& Int(LONG i_lValue) { return m_bActive ? AddInt(i_lValue) : *this; }
    CKvGiTraceLine& Color(DWORD i_dwColor) { return m_bActive ? AddColor(i_dwColor) : *this; }
    CKvGiTraceLine& Text(const OLECHAR* i_szText, std::size_t i_nLen) {
        return m_bActive ? AddText(i_szText, i_nLen) : *this;
    }
    CKvGiTraceLine& Text(const OLECHAR* i_szText) {
        return m_bActive ? AddText(i_szText, i_szText ? std::char_traits<OLECHAR>::length(i_szText) : 0)
                         : *this;
    }
    CKvGiTraceLine& Object(const IUnknown* i_ipObj) {
        return m_bActive ? Word(i_ipObj ? "object" : "null") : *this;
    }
    // i_nCount points of three doubles; "null" for a null array.
    CKvGiTraceLine& Points(const double* i_pdPts, std::size_t i_nCount) {
        return m_bActive ? AddPoints(i_pdPts, i_nCount) : *this;
    }
    CKvGiTraceLine& World(const XYZ& i_Pt) { return m_bActive ? Num(i_Pt.x).Num(i_Pt.y) : *this; }
    CKvGiTraceLine& World(const std::vector<XYZ>& i_Pts) { return m_bActive ? AddWorld(i_Pts) : *this; }
    // A list "[a b c]" of the values.
    CKvGiTraceLine& List(const std::vector<double>& i_Values) {
        return m_bActive ? AddList(i_Values) : *this;
    }
    CKvGiTraceLine& Word(std::string_view i_Word) { return m_bActive ? AddWord(i_Word) : *this; }

    // What follows goes after " =>".
    CKvGiTraceLine& Out() {
        m_bOut = true;
        return *this;
    }

    // The finished line: with S_OK the arguments and the results; otherwise the arguments and the code.
    std::string Finish(HRESULT i_hr) const;

private:
    std::string& Section() { return m_bOut ? m_Results : m_Head; }
    // The formatting of an active line.
    void Begin(std::string_view i_Prefix, std::string_view i_Method);
    CKvGiTraceLine& AddWord(std::string_view i_Word);
    CKvGiTraceLine& AddInt(LONG i_lValue);
    CKvGiTraceLine& AddColor(DWORD i_dwColor);
    CKvGiTraceLine& AddText(const OLECHAR* i_szText, std::size_t i_nLen);
    CKvGiTraceLine& AddPoints(const double* i_pdPts, std::size_t i_nCount);
    CKvGiTraceLine& AddWorld(const std::vector<XYZ>& i_Pts);
    CKvGiTraceLine& AddList(const std::vector<double>& i_Values);

    bool m_bActive;
    bool m_bOut = false;
    std::string m_Head;
    std::string m_Results;
};
