#include "host/gi/CKvGiTraceLine.h"

#include "host/gi/KvGiFormat.h"

#include <cmath>
#include <cstdio>

std::string CKvGiTraceLine::Number(double i_dValue) {
    // Rounding noise of the matrix arithmetic (cos(pi / 2) and the like) prints as 0.
    return KvGiFormatNumber(std::fabs(i_dValue) < kZeroBelow ? 0.0 : i_dValue);
}

void CKvGiTraceLine::Begin(std::string_view i_Prefix, std::string_view i_Method) {
    m_pText = std::make_unique<Sections>();
    m_pText->head.assign(i_Prefix);
    m_pText->head.append(i_Method);
}

CKvGiTraceLine& CKvGiTraceLine::AddWord(std::string_view i_Word) {
    Section() += ' ';
    Section().append(i_Word);
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::AddInt(LONG i_lValue) {
    return Word(std::to_string(i_lValue));
}

CKvGiTraceLine& CKvGiTraceLine::AddColor(DWORD i_dwColor) {
    return Word(KvGiFormatColorRef(i_dwColor));
}

CKvGiTraceLine& CKvGiTraceLine::AddText(const OLECHAR* i_szText, std::size_t i_nLen) {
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

CKvGiTraceLine& CKvGiTraceLine::AddPoints(const double* i_pdPts, std::size_t i_nCount) {
    if (i_pdPts == nullptr)
        return Word("null");
    for (std::size_t i = 0; i < i_nCount; ++i)
        Word("(" + Number(i_pdPts[3 * i]) + " " + Number(i_pdPts[3 * i + 1]) + " " +
             Number(i_pdPts[3 * i + 2]) + ")");
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::AddWorld(const std::vector<XYZ>& i_Pts) {
    for (const XYZ& p : i_Pts)
        Word("(" + Number(p.x) + " " + Number(p.y) + ")");
    return *this;
}

CKvGiTraceLine& CKvGiTraceLine::AddList(const std::vector<double>& i_Values) {
    std::string text = "[";
    for (std::size_t i = 0; i < i_Values.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += Number(i_Values[i]);
    }
    text += ']';
    return Word(text);
}

std::string CKvGiTraceLine::Finish(HRESULT i_hr) const {
    if (m_pText == nullptr)
        return {};
    if (i_hr != S_OK)
        return m_pText->head + " => " + KvGiFormatHResult(i_hr);
    if (m_pText->results.empty())
        return m_pText->head;
    return m_pText->head + " =>" + m_pText->results;
}
