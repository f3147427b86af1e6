#include "platform/win/WideConv.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool IsSpace(WCHAR c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The "C" locale for strtod_l, made once.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double _wtof(const WCHAR* str) {
    if (str == nullptr)
        return 0.0;
    // Every unit a number can hold is ASCII: the prefix of ASCII units is what strtod reads from.
    std::string narrow;
    for (const WCHAR* p = str; *p != 0 && *p < 0x80; ++p)
        narrow += static_cast<char>(*p);
    return strtod_l(narrow.c_str(), nullptr, CLocale());
}

int _wtoi(const WCHAR* str) {
    if (str == nullptr)
        return 0;
    const WCHAR* p = str;
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        value = std::min<long long>(value * 10 + (*p - u'0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
