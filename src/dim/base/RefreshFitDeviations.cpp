#include "src/dim/base/RefreshFitDeviations.h"

#include "platform/com/CComBSTR.h"
#include "src/dim/base/InquireTolerance.h"
#include "src/dim/base/KvDimBaseRecord.h"

#include <cmath>
#include <string>

namespace pravel::dim {

double LeadingNumber(const CString& i_Text) {
    std::string digits;
    int i = 0;
    const int n = i_Text.GetLength();
    if (i < n && (i_Text[i] == u'-' || i_Text[i] == u'+'))
        digits += static_cast<char>(i_Text[i++]);
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char16_t c = i_Text[i];
        if (c >= u'0' && c <= u'9') {
            digits += static_cast<char>(c);
            any = true;
        } else if ((c == u'.' || c == u',') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    double v = 0.0;
    for (std::size_t k = 0, frac = 0; k < digits.size(); ++k) {
        const char c = digits[k];
        if (c == '.') {
            frac = 1;
        } else if (c >= '0' && c <= '9') {
            if (frac == 0) {
                v = v * 10.0 + (c - '0');
            } else {
                v += (c - '0') / std::pow(10.0, static_cast<double>(frac));
                ++frac;
            }
        }
    }
    return digits[0] == '-' ? -v : v;
}

void RefreshFitDeviations(IKvDbDimTol* i_ipTol, IKvDimStyle* i_ipStyle, double i_dShownValue) {
    if (i_ipTol == nullptr || i_ipStyle == nullptr)
        return;
    LONG type = -1;
    i_ipTol->GetType(&type);
    CComQIPtr<IKvDbDimSymTol> sym(i_ipTol);
    if (type != 1 || sym == nullptr)
        return;
    double up = 0.0, down = 0.0;
    sym->get_UpTol(&up);
    sym->get_DownTol(&down);
    CComBSTR code, shown;
    sym->get_Symbol(&code);
    i_ipStyle->TransRealToString(i_dShownValue, &shown);
    const double size = LeadingNumber(KvDimString(shown));
    const CString zone = KvDimString(code);
    if (InquireTolerance(size, zone.GetString(), &up, &down) == 0)
        return;
    sym->put_BaseVal(size);
    sym->put_UpTol(up);
    sym->put_DownTol(down);
}

} // namespace pravel::dim
