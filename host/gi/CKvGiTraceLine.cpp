#include "host/gi/CKvGiTraceLine.h"

#include "host/gi/KvGiFormat.h"

#include <cmath>
#include <cstdio>

std::string CKvGiTraceLine::Number(double i_dValue) {
    // Rounding noise of the matrix arithmetic (cos(pi / 2) and the like) prints as 0.
    return KvGiFormatNumber(std::fabs(i_dValue) < kZeroBelow ? 0.0 : i_dValue);
}

CKvGiTraceLine::CKvGiTraceLine(bool i_bActive, std::string_view i_Prefix, std::string_view i_Method)
    : m_bActive(i_bActive) {
    if (m_bActive) {
        m_Head.assign(i_Prefix);
        m_Head.append(i_Method);
    }
}

CKvGiTraceLine& CKvGiTraceLine::Word(std::string_view i_Word) {
    if (m_bActive) {
        Section() += ' ';
        Section().append(i_Word);
    }
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::Num(double i_dValue) {
    return m_bActive ? Word(Number(i_dValue)) : *this;
}

CKvGiTraceLine& CKvGiTraceLine::Int(LONG i_lValue) {
    return m_bActive ? Word(std::to_string(i_lValue)) : *this;
}

CKvGiTraceLine& CKvGiTraceLine::Color(DWORD i_dwColor) {
    return m_bActive ? Word(KvGiFormatColorRef(i_dwColor)) : *this;
}

CKvGiTraceLine& CKvGiTraceLine::Text(const OLECHAR* i_szText) {
    return Text(i_szText, i_szText ? std::char_traits<OLECHAR>::length(i_szText) : 0);
}

CKvGiTraceLine& CKvGiTraceLine::Text(const OLECHAR* i_szText, std::size_t i_nLen) {
    if (!m_bActive)
        return *this;
    if (i_szText == nullptr)
        return Word("null");
    std::string quoted = "\"";
    for (char c : KvGiUtf8(std::u16string_view(i_szText, i_nLen))) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            quoted += buf;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return Word(quoted);
}

CKvGiTraceLine& CKvGiTraceLine::Object(const IUnknown* i_ipObj) {
    return Word(i_ipObj ? "object" : "null");
}

CKvGiTraceLine& CKvGiTraceLine::Points(const double* i_pdPts, std::size_t i_nCount) {
    if (!m_bActive)
        return *this;
    if (i_pdPts == nullptr)
        return Word("null");
    for (std::size_t i = 0; i < i_nCount; ++i)
        Word("(" + Number(i_pdPts[3 * i]) + " " + Number(i_pdPts[3 * i + 1]) + " " +
             Number(i_pdPts[3 * i + 2]) + ")");
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::World(const XYZ& i_Pt) {
    return m_bActive ? Num(i_Pt.x).Num(i_Pt.y) : *this;
}

CKvGiTraceLine& CKvGiTraceLine::World(const std::vector<XYZ>& i_Pts) {
    if (m_bActive)
        for (const XYZ& p : i_Pts)
            Word("(" + Number(p.x) + " " + Number(p.y) + ")");
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::List(const std::vector<double>& i_Values) {
    if (!m_bActive)
        return *this;
    std::string text = "[";
    for (std::size_t i = 0; i < i_Values.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += Number(i_Values[i]);
    }
    text += ']';
    return Word(text);
}

CKvGiTraceLine& CKvGiTraceLine::Out() {
    m_bOut = true;
    return *this;
}

std::string CKvGiTraceLine::Finish(HRESULT i_hr) const {
    if (i_hr != S_OK)
        return m_Head + " => " + KvGiFormatHResult(i_hr);
    if (m_Results.empty())
        return m_Head;
    return m_Head + " =>" + m_Results;
}
