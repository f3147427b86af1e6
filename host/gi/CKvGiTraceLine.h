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

    CKvGiTraceLine(bool i_bActive, std::string_view i_Prefix, std::string_view i_Method);

    bool IsActive() const { return m_bActive; }

    CKvGiTraceLine& Num(double i_dValue);
    CKvGiTraceLine& Int(LONG i_lValue);
    CKvGiTraceLine& Color(DWORD i_dwColor);
    CKvGiTraceLine& Text(const OLECHAR* i_szText, std::size_t i_nLen);
    CKvGiTraceLine& Text(const OLECHAR* i_szText);
    CKvGiTraceLine& Object(const IUnknown* i_ipObj);
    // i_nCount points of three doubles; "null" for a null array.
    CKvGiTraceLine& Points(const double* i_pdPts, std::size_t i_nCount);
    CKvGiTraceLine& World(const XYZ& i_Pt);
    CKvGiTraceLine& World(const std::vector<XYZ>& i_Pts);
    // A list "[a b c]" of the values.
    CKvGiTraceLine& List(const std::vector<double>& i_Values);
    CKvGiTraceLine& Word(std::string_view i_Word);

    // What follows goes after " =>".
    CKvGiTraceLine& Out();

    // The finished line: with S_OK the arguments and the results; otherwise the arguments and the code.
    std::string Finish(HRESULT i_hr) const;

private:
    std::string& Section() { return m_bOut ? m_Results : m_Head; }

    bool m_bActive;
    bool m_bOut = false;
    std::string m_Head;
    std::string m_Results;
};
